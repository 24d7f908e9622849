#!/usr/bin/env bash
# Configures and builds everything into build/ (the game folder is
# build/Wormdrift). Used by play.sh and test.sh; assumes install-deps.sh ran.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${WD_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
