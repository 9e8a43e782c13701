#!/usr/bin/env bash
# Installs, by name with apt-get, the Debian 12 packages that Lapido needs and that are not
# there yet. As root it installs them; otherwise it prints the line to run with sudo and fails.
#   bash scripts/deps.sh            what building and running the program need (start.sh)
#   bash scripts/deps.sh --package  that, and what making the Debian package needs
#   bash scripts/deps.sh --test     all of it, and the test, benchmark and outside-in tools
set -euo pipefail

# Building the program (CMake's find_package of Qt, OpenGL and GLU) and running it: Mesa's GL,
# the font that stands in for the labels' face (Qt's X11 plugin comes with its Gui library);
# and, for a start without a display, the X server, xwininfo and import for the screenshot.
BUILD_RUN_PACKAGES=(
    cmake g++ make
    qt6-base-dev libgl-dev libglu1-mesa-dev
    libgl1-mesa-dri libglx-mesa0 fonts-dejavu-core
    xvfb xauth x11-utils imagemagick
)
# CPack's DEB generator: dpkg-shlibdeps finds the libraries the program links, file which
# files are programs.
PACKAGE_PACKAGES=(dpkg-dev file)
# The test suite, the benchmarks, the outside-in stages and the checks of the package.
TEST_PACKAGES=(
    python3 libgtest-dev libbenchmark-dev libx11-dev mesa-utils
    python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon xdotool sway grim qt6-wayland
    openbox mutter xwayland pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools
    gstreamer1.0-plugins-base kwin-wayland kde-spectacle qtwayland5
    lintian appstream desktop-file-utils man-db
)
# The fuzz targets build with clang and its libFuzzer runtime.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

PACKAGES=("${BUILD_RUN_PACKAGES[@]}")
case "${1:-}" in
"") ;;
--package) PACKAGES+=("${PACKAGE_PACKAGES[@]}") ;;
--test)
    PACKAGES+=("${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
    if [ "${LAPIDO_FUZZ:-0}" = 1 ]; then
        PACKAGES+=("${FUZZ_PACKAGES[@]}")
    fi
    ;;
*)
    echo "usage: $0 [--package | --test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
