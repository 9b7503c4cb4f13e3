#!/usr/bin/env bash
# Installs what building, running and testing Wurlo needs on Debian 12, if it
# is missing; with --windows, what the Windows build needs too. Runs
# apt-get as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libasound2-dev libgl-dev libx11-dev
  # the English texts: lupdate and lrelease, and CMake's qt_add_translations
  qt6-l10n-tools qt6-tools-dev
  libgtest-dev googletest libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xvfb xdotool
  # the game natively on Wayland, in a headless compositor
  weston qt6-wayland
  # Checking the install tree and the Debian package (cpack -G DEB).
  desktop-file-utils appstream lintian dpkg-dev file man-db
  # the same package from a second build, and what differs when it is not
  diffoscope-minimal
  # the display check; the monkey's input; the sanitizer build and libFuzzer
  libxcb1-dev libxtst-dev clang-14 libclang-rt-14-dev
  # ALSA's PulseAudio plug-in, as on a desktop: the sound tests stall it
  libasound2-plugins
  # wurlo.ini on a shared exFAT disk, a FUSE mount over a loop device
  exfatprogs exfat-fuse mount
  # wurlo.ini saved by a copy whose system calls stall, fail or are killed
  # (strace's fault injection)
  strace
  # what a screen reader sees: the accessibility bus on a private D-Bus session
  at-spi2-core python3-pyatspi dbus
)

# scripts/windows.sh also needs the cross compiler, Wine to run the tests,
# NSIS for the installer, and GoogleTest's sources to build it for Windows;
# its package tests unzip the zip and read the program's icon (icoutils),
# and its end-to-end tests read the screen (x11-utils, imagemagick); a
# release is signed with osslsigncode, tested with a certificate of openssl's.
if [ "${1:-}" = --windows ]; then
  packages+=(qt6-base-dev-tools g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis xz-utils
             zip unzip icoutils x11-utils imagemagick osslsigncode openssl
             # the installer on a German and an English Windows: Wine takes its language from the locale
             locales)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
