#!/usr/bin/env bash
# Runs atspi_walk.py on the reader with everything it needs made here and
# taken down again, on success, failure or timeout alike: a private home and data
# folders with one fixture translation, an X display (Xvfb), a D-Bus session and
# the accessibility bus with its registry.
#
#   run_atspi_walk.sh READER FIXTURE_WRITER [--report] [--manager]
#   (--session PYTHON READER WORK ...: the part that runs inside the bounded session)
#
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing here).
set -u

SKIP=77
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --session ]; then
    python=$2 reader=$3 work=$4
    shift 4
    # -noreset: the server would otherwise restart, refusing connections for a
    # moment, each time its last client (the bus launcher, xdotool) goes.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
        echo "FAIL: Xvfb did not start"
        cat "$work/xvfb.log"
        kill "$xvfb" 2>/dev/null
        exit 1
    fi
    export DISPLAY=":$(tr -d '\n' <"$work/display")"
    # The buses' own chatter goes to a log, shown only when the walk fails; the
    # walker and the reader (with any sanitizer report) keep the real stderr.
    dbus-run-session -- /bin/sh -c 'exec 2>&4 4>&-; exec "$@"' walk \
        "$python" "$here/atspi_walk.py" --reader "$reader" --data-dirs "$work/shared-data" "$@" 4>&2 2>"$work/bus.log"
    status=$?
    [ "$status" -eq 0 ] || cat "$work/bus.log" >&2
    kill "$xvfb" 2>/dev/null
    wait "$xvfb"
    exit "$status"
fi

reader=$1
fixture=$2
shift 2

missing=""
for tool in Xvfb dbus-run-session xdotool timeout setsid; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi-bus-launcher"
# Debian's python3 has the AT-SPI bindings; another python3 earlier in PATH may not.
python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import gi; gi.require_version("Atspi", "2.0"); import pyatspi' >/dev/null 2>&1; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || missing="$missing python3-pyatspi"
if [ -n "$missing" ]; then
    echo "SKIP: the accessibility walk needs:$missing (Debian: at-spi2-core python3-pyatspi dbus xvfb xdotool)"
    exit $SKIP
fi

# The suppressions every test uses, when the script is run by hand.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../lsan.supp:print_suppressions=0}"

work=$(mktemp -d "${TMPDIR:-/tmp}/lumaris-atspi.XXXXXX")
group=""
cleanup() {
    # Whatever is left of the session (Xvfb, the buses, the registry, the reader)
    # shares the process group that setsid made for it.
    if [ -n "$group" ]; then
        kill -TERM -- "-$group" 2>/dev/null && sleep 0.5
        kill -KILL -- "-$group" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/shared-data" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER

if ! "$fixture" "$XDG_DATA_HOME/lumaris/translations"; then
    echo "FAIL: could not write the fixture translation"
    exit 1
fi

# The session runs in a process group of its own, bounded to 120 s whatever it
# is doing: an X display that Xvfb picks itself among the free ones (-displayfd,
# so two runs never take the same), and dbus-run-session's bus, which starts the
# accessibility bus (at-spi-bus-launcher) and the registry (at-spi2-registryd)
# when the reader and the walker first ask for them.
setsid timeout -k 5 120 "$0" --session "$python" "$reader" "$work" "$@" &
group=$!
wait "$group"
status=$?
[ "$status" -eq 124 ] && echo "FAIL: the walk did not end within 120 s"
exit "$status"
