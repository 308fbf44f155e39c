#!/usr/bin/env bash
# Installs a build into a staging folder and checks it as a desktop app would be
# checked: the desktop entry, the AppStream metainfo (validated, then composed, which
# catches missing icons), the manual pages, the translation manager's plugin, and
# the installed lumaris-search finding a translation that is only in the user's
# data folder. Offline.
#     scripts/check-install.sh BUILD_DIR
set -euo pipefail

# Stops the check: what failed, then what was found.
fail_with() {
    echo "$1" >&2
    printf '%s\n' "$2" >&2
    exit 1
}
cd "$(dirname "$0")/.."
build=$1
app_id=io.github.lumaris.Lumaris
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
echo "Installed into $stage/usr:"
(cd "$stage/usr" && find . -type f | sort | sed 's/^\./  /')
# Nothing but programs in bin.
extra=$(find "$stage/usr/bin" -mindepth 1 ! -name lumaris ! -name lumaris-search ! -name lumaris-import)
if [ -n "$extra" ]; then
    echo "not a program, in bin: $extra" >&2
    exit 1
fi

# The programs, the plugin and the project's shared libraries find what they link
# from where they lie: every RUNPATH is relative to the file ($ORIGIN), none names
# the build folder, and every library resolves inside the staged tree.
echo "libraries of the installed files:"
private_libs=$(find "$stage/usr/lib" -type d -name lumaris)
[ -n "$private_libs" ] || { echo "no <libdir>/lumaris in the install" >&2; exit 1; }
for elf in "$stage"/usr/bin/* "$private_libs"/*.so; do
    runpath=$(readelf -d "$elf" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
    for entry in ${runpath//:/ }; do
        case $entry in
        '$ORIGIN' | '$ORIGIN/'*) ;;
        *)
            echo "$(basename "$elf"): RUNPATH entry $entry is not relative to the file" >&2
            exit 1
            ;;
        esac
    done
    missing=$(ldd "$elf" | grep 'not found' || true)
    [ -z "$missing" ] || fail_with "$(basename "$elf") needs libraries that are not installed:" "$missing"
    outside=$(ldd "$elf" | grep 'liblumaris_' | grep -v -F "$stage/" || true)
    [ -z "$outside" ] || fail_with "$(basename "$elf") takes the project's libraries from outside the install:" "$outside"
    echo "  ${elf#"$stage"/}: RUNPATH ${runpath:-none}, all found"
done

# The translation manager is a plugin the reader loads when it is opened, from the
# folder the reader's own path leads to; the reader itself does not link libsword.
if [ -n "$(find "$stage/usr/bin" -name lumaris-import)" ]; then
    echo "translation manager plugin:"
    # Each filter reads all of its input: with pipefail, a grep that stops at its
    # first match leaves the writer to die of SIGPIPE and fails the pipeline.
    plugin_rel=$(strings -a -el "$stage/usr/bin/lumaris" | grep '/lumaris-manager$' | sed -n 1p)
    [ -f "$stage/usr/bin/$plugin_rel.so" ] || { echo "no plugin at bin/$plugin_rel.so" >&2; exit 1; }
    # Its libraries were checked with the others in <libdir>/lumaris above.
    echo "  bin/$plugin_rel.so"
    if readelf -d "$stage/usr/bin/lumaris" | grep NEEDED | grep sword >/dev/null; then
        echo "lumaris links libsword at start-up" >&2
        exit 1
    fi
fi

echo "desktop-file-validate:"
desktop-file-validate "$stage/usr/share/applications/$app_id.desktop"
echo "appstreamcli validate --no-net --strict:"
appstreamcli validate --no-net --strict "$stage/usr/share/metainfo/$app_id.metainfo.xml"
echo "appstreamcli compose --no-net:"
appstreamcli compose --no-net --prefix=/usr --origin=lumaris --result-root="$work/compose" "$stage" >"$work/compose.log" 2>&1 \
    || { cat "$work/compose.log"; exit 1; }
cat "$work/compose.log"
# Compose succeeds even when it drops the component; only an icon and no error hint mean it was kept.
if ! ls "$work/compose"/usr/share/swcatalog/icons/lumaris/*/"$app_id.png" >/dev/null 2>&1 \
    && ! ls "$work/compose"/usr/share/app-info/icons/lumaris/*/"$app_id.png" >/dev/null 2>&1; then
    echo "compose: no icon for $app_id" >&2
    exit 1
fi
if grep -qiE '^ *(E|error)[: ]' "$work/compose.log"; then
    echo "compose reported errors" >&2
    exit 1
fi

echo "man --warnings:"
for page in "$stage"/usr/share/man/man1/*.1.gz; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$work/man.err"
    [ ! -s "$work/man.err" ] || fail_with "$(basename "$page"):" "$(cat "$work/man.err")"
    echo "  $(basename "$page"): no warnings"
done

echo "installed lumaris-search on a translation in \$XDG_DATA_HOME/lumaris/translations:"
mkdir -p "$work/data/lumaris/translations" "$work/shared"
# A translation file: the header, then 37056 verse lines, Genesis 1:1 first.
{
    echo "version=1^numbering=1^name=Staged^description=Staged test^info=Only in the user's folder"
    echo "1. In the beginning God created the heaven and the earth."
    for ((i = 2; i <= 37056; i++)); do echo "x"; done
} >"$work/data/lumaris/translations/translation.7"
found=$(XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/shared" HOME="$work" ASAN_OPTIONS=detect_leaks=0 \
    "$stage/usr/bin/lumaris-search" --translation Staged beginning)
echo "  $found"
[ "$found" = "Битие 1:1. In the beginning God created the heaven and the earth." ]
echo "check-install: all passed"
