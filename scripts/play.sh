#!/usr/bin/env bash
# Installs what is missing, builds, assembles the game folder and starts
# the game from it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd "${WD_BUILD_DIR:-build}/Wormdrift"
# The game's status is the script's: without a display it says what is
# missing and fails.
exec ./Wormdrift
