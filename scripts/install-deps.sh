#!/usr/bin/env bash
# Installs every Debian 12 package Wormdrift needs to build, run and test,
# and, run as root, makes the unprivileged user the tests run as when they
# run as root (scripts/unprivileged.sh). Idempotent: asks apt only for what
# is missing; runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # fuzz targets: clang with libFuzzer and the sanitizers; the format check;
  # llvm-symbolizer, so that a sanitizer's report names its functions
  clang libclang-rt-14-dev clang-format llvm
  # platform layer: window, input, OpenGL, audio, tracker music
  libsdl2-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libopenmpt-dev
  # Qt 6 widgets for the options tool and the message display program
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  # data generators: vector art, glyph rasterising, JPEG, PNG screenshots
  libcairo2-dev libfreetype-dev libjpeg-dev libpng-dev zlib1g-dev
  # the free fonts the game's texture fonts are rasterised from
  fonts-comic-neue fonts-bebas-neue fonts-open-sans
  # headless runs: virtual display, sound checks
  xvfb xauth x11-xserver-utils sox
  # the install checks: the desktop entry, the Debian package and its lint;
  # setpriv, which runs the permission cases as the unprivileged user
  desktop-file-utils dpkg-dev file lintian util-linux
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# As root (CI), the user the permission cases run as; a normal user runs
# them as himself.
if [ "$(id -u)" -eq 0 ]; then bash "$(dirname "$0")/unprivileged.sh" create; fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
