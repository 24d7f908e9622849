#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# in the normal build (GCC) and in a build with the address and
# undefined-behaviour sanitizers (Clang), where the first fault or leak
# ends the program that has it. Warnings of our own code are errors in
# both. The tests that open windows run in a virtual display on Mesa's
# software renderer, so no screen or GPU is needed.
#   WD_SANITIZE_SUITE=0  skips the sanitizer build and its run
#   arguments            go to both ctest runs (-R pattern, say)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${WD_BUILD_DIR:-build}"
SANITIZE_DIR="${WD_SANITIZE_DIR:-build-sanitize}"
WD_WERROR=ON WD_BUILD_DIR="$BUILD_DIR" bash scripts/build.sh
if [ "${WD_SANITIZE_SUITE:-1}" != 0 ]; then
  # Build-time tools run sanitized too, so the suppressions apply from here.
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # The runtime's reading of dynamic TLS blocks mistakes glibc's layout now
  # and then and its leak checker crashes at exit (after the test passed);
  # static TLS, stacks and the heap are still scanned.
  export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
  # The fuzz targets replay their seeds and mutations here; libFuzzer
  # itself runs in the normal build.
  CC=clang CXX=clang++ WD_WERROR=ON WD_BUILD_DIR="$SANITIZE_DIR" \
    WD_CMAKE_ARGS="-DWD_SANITIZE=ON -DWD_LIBFUZZER=OFF" bash scripts/build.sh
fi
export LIBGL_ALWAYS_SOFTWARE=1
export WORMDRIFT_MESSAGES=stderr
# A session-private display each; xvfb-run picks a free server number.
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" "$@" || status=1
if [ "${WD_SANITIZE_SUITE:-1}" != 0 ]; then
  echo "== The same suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  # Loaded libraries stay loaded until the leak check (see KeepModules.c).
  # Mesa's renderer draws in the calling thread: the leak check at exit
  # stops every thread, and render threads ending meanwhile made it fail.
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    env LD_PRELOAD="$PWD/$SANITIZE_DIR/tests/sanitizers/libwd_keep_modules.so" LP_NUM_THREADS=0 \
    ctest --test-dir "$SANITIZE_DIR" --output-on-failure --parallel "$(nproc)" "$@" || status=1
fi
exit $status
