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
  # bench/startup.sh's probe: when a window's first picture is drawn
  libxdamage-dev
  # ALSA's PulseAudio plug-in, as on a desktop: the sound tests stall it
  libasound2-plugins
  # wurlo.ini on a shared exFAT disk, a FUSE mount over a loop device
  exfatprogs exfat-fuse mount
  # wurlo.ini saved by a copy whose system calls stall, fail or are killed
  # (strace's fault injection)
  strace
  # what a screen reader sees: the accessibility bus on a private D-Bus session
  at-spi2-core python3-pyatspi dbus
  # pads end to end: a virtual machine booting Debian's kernel, whose
  # initramfs is a static busybox (tests/gamepad/vm_test.sh)
  qemu-system-x86 busybox-static
  # what a screen reader says: Orca, its speech through speech-dispatcher's
  # silent dummy module
  orca speech-dispatcher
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

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

# Debian 12's own kernel for the pads' virtual machine, downloaded (not
# installed) into the cache once: the kernel this machine runs may lack
# uinput and uhid.
kernels="${WURLO_KERNEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wurlo/kernel}"
if ! ls "$kernels"/linux-image-6.1.0-*-amd64_*.deb >/dev/null 2>&1; then
  mkdir -p "$kernels"
  fetch() {
    local image
    image="$(apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: \(linux-image-6\.1\.0-[0-9]*-amd64\)$/\1/p' | head -n 1)"
    [ -n "$image" ] && (cd "$kernels" && apt-get download -qq "$image" 2>/dev/null)
  }
  fetch || { "${sudo[@]}" apt-get update -qq && fetch; } || echo "Could not download Debian's kernel package into $kernels"
fi
exit 0
