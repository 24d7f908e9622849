#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite. The
# tests that open windows run in a virtual display on Mesa's software
# renderer, so no screen or GPU is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Our own code builds without a single warning, or the run fails.
WD_WERROR=ON bash scripts/build.sh
BUILD_DIR="${WD_BUILD_DIR:-build}"
export LIBGL_ALWAYS_SOFTWARE=1
export WORMDRIFT_MESSAGES=stderr
# A session-private display; xvfb-run picks a free server number.
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" "$@"
