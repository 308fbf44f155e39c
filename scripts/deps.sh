# Sourced by run.sh and test.sh: installs the Debian packages the build needs.
# As root it installs them; as an ordinary user it uses sudo when it can, and
# otherwise prints the exact apt-get line to run.

LUMARIS_PACKAGES="cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core \
libsword-dev libsword-utils zlib1g-dev libcurl4-openssl-dev libbz2-dev liblzma-dev libicu-dev sword-text-kjv sword-text-web sword-text-sparv libbenchmark-dev poppler-utils \
ripgrep diatheke libpcre2-dev xvfb xauth at-spi2-core python3-pyatspi dbus xdotool clang-format python3 python3-pyftpdlib tar \
qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng \
desktop-file-utils appstream appstream-compose man-db help2man dpkg-dev lintian file"

# Only for long fuzz runs (-DLUMARIS_FUZZ=ON, see README); not installed by run.sh or test.sh.
LUMARIS_FUZZ_PACKAGES="clang-14 libclang-rt-14-dev"

lumaris_install_deps() {
    local missing=""
    local package
    for package in $LUMARIS_PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $package"
        fi
    done
    [ -z "$missing" ] && return 0

    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo="sudo"
        elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
            sudo="sudo"
        else
            echo "These packages are missing. Install them as root with:" >&2
            echo "  apt-get update && apt-get install -y$missing" >&2
            exit 1
        fi
    fi
    echo "Installing:$missing"
    # Through env, so that sudo, which resets the environment, passes it on.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}
