#!/usr/bin/env bash
# Configures and builds everything into build/ (the game folder is
# build/Wormdrift). Used by play.sh and test.sh; assumes install-deps.sh ran.
# WD_WERROR=ON (as test.sh sets it) makes warnings in our own code errors;
# WD_BUILD_DIR names another build folder; WD_CMAKE_ARGS adds settings.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${WD_BUILD_DIR:-build}"
settings=()
if [ -n "${WD_WERROR:-}" ]; then settings+=("-DWD_WERROR=$WD_WERROR"); fi
# shellcheck disable=SC2206 # the extra settings are words on purpose
if [ -n "${WD_CMAKE_ARGS:-}" ]; then settings+=($WD_CMAKE_ARGS); fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${settings[@]}"
elif [ ${#settings[@]} -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" "${settings[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
