#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# in the normal build (GCC) and in a build with the address and
# undefined-behaviour sanitizers (Clang), where the first fault or leak
# ends the program that has it. Warnings of our own code are errors in
# both. The tests that open windows run in a virtual display on Mesa's
# software renderer, so no screen or GPU is needed.
# After each ctest run every GoogleTest program of that build runs once
# more as one process with its cases shuffled, so that a case that leans on
# what an earlier case left behind fails too.
#   WD_SANITIZE_SUITE=0  skips the sanitizer build and its run
#   WD_SHUFFLE_SEED=<n>  replays the shuffled runs of a seed printed before
#   WD_SHUFFLE=0         leaves the shuffled runs out
#   arguments            go to both ctest runs (-R pattern, say); the
#                        shuffled runs, which take no filter, are left out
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
  # A report names its functions and lines (Debian's llvm has the tool).
  if symbolizer=$(command -v llvm-symbolizer); then export ASAN_SYMBOLIZER_PATH=$symbolizer; fi
  # The fuzz targets replay their seeds and mutations here; libFuzzer
  # itself runs in the normal build.
  CC=clang CXX=clang++ WD_WERROR=ON WD_BUILD_DIR="$SANITIZE_DIR" \
    WD_CMAKE_ARGS="-DWD_SANITIZE=ON -DWD_LIBFUZZER=OFF" bash scripts/build.sh
fi
export LIBGL_ALWAYS_SOFTWARE=1
export WORMDRIFT_MESSAGES=stderr
# Nothing of the run lands outside the clone and the run's own temporary
# folder: the runtime folder (Qt and the sound libraries make one in /tmp
# without it), the caches and settings the libraries keep under HOME (Mesa's
# shader cache, fontconfig's) all live in a folder removed at the end.
run_dir=$(mktemp -d "${TMPDIR:-/tmp}/wormdrift-test-XXXXXX")
trap 'rm -rf "$run_dir"' EXIT
mkdir -m 700 "$run_dir/runtime"
export XDG_RUNTIME_DIR=$run_dir/runtime XDG_CACHE_HOME=$run_dir/cache
export XDG_CONFIG_HOME=$run_dir/config XDG_DATA_HOME=$run_dir/data
export MESA_SHADER_CACHE_DISABLE=true
# The virtual display's server. -noreset: it stays up when its last client
# leaves; a reset then would refuse the connection of a program starting at
# that moment.
XVFB_SERVER="-screen 0 1280x1024x24 -noreset"
SHUFFLE_SEED="${WD_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}"
shuffle=1
if [ "${WD_SHUFFLE:-1}" = 0 ] || [ $# -gt 0 ]; then shuffle=0; fi

# One GoogleTest program ($1) as one process with its cases shuffled, its
# output into $2, the words after them settings of the environment. It runs
# where ctest runs it (its own folder) with what ctest adds
# (tests/CMakeLists.txt, tests/options/OffscreenTests.cmake); a hang ends
# as a failure, not as a stuck run. Prints one line: passed or FAILED.
shuffled_one() {
  local program=$1 log=$2
  shift 2
  local name start extra=()
  name=$(basename "$program")
  if [ "$name" = test_options ]; then extra=(QT_QPA_PLATFORM=offscreen); fi
  start=$SECONDS
  if (cd "$(dirname "$program")" &&
    env "$@" "${extra[@]}" timeout 900 "./$name" --gtest_shuffle \
      --gtest_random_seed="$SHUFFLE_SEED" --gtest_also_run_disabled_tests) >"$log" 2>&1; then
    echo "   $name passed ($((SECONDS - start)) s)"
  else
    echo "   $name FAILED ($((SECONDS - start)) s)"
  fi
}

# Every GoogleTest program of the build folder $1 once, each as one
# shuffled process, all side by side in one display of their own (one
# display, since displays picked at the same moment may collide); the words
# after the folder are settings of the environment. Logs go to
# <build>/Testing/Shuffled/<program>.log; a failure shows the end of its.
shuffled_runs() {
  local dir=$1
  shift
  local logs
  logs="$(cd "$dir" && pwd)/Testing/Shuffled"
  mkdir -p "$logs"
  rm -f "$logs"/*.result
  echo "== Each test program of $dir as one process, shuffled with seed $SHUFFLE_SEED" \
    "(WD_SHUFFLE_SEED=$SHUFFLE_SEED replays it)"
  # The programs ctest runs (a stale one left in the folder is not).
  local programs=()
  mapfile -t programs < <(ctest --test-dir "$dir" --show-only=json-v1 |
    grep -o '"/[^"]*/test_[a-z0-9_]*"' | tr -d '"' | sort -u)
  # The display's shell is sh, which passes no exported function on: the
  # function goes along as text.
  xvfb-run -a -s "$XVFB_SERVER" bash -c "$(declare -f shuffled_one)"'
    seed=$1 logs=$2 count=$3; shift 3
    programs=("${@:1:$count}"); settings=("${@:$((count + 1))}")
    for program in "${programs[@]}"; do
      name=$(basename "$program")
      SHUFFLE_SEED=$seed shuffled_one "$program" "$logs/$name.log" "${settings[@]}" \
        >"$logs/$name.result" &
    done
    wait' shuffled "$SHUFFLE_SEED" "$logs" "${#programs[@]}" "${programs[@]}" "$@"
  local failed=0 result
  for program in "${programs[@]}"; do
    result="$logs/$(basename "$program").result"
    cat "$result"
    if ! grep -q ' passed ' "$result"; then
      echo "   the end of $logs/$(basename "$program").log:"
      tail -n 60 "$logs/$(basename "$program").log"
      failed=1
    fi
  done
  return $failed
}

# A session-private display each; xvfb-run picks a free server number.
status=0
xvfb-run -a -s "$XVFB_SERVER" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" "$@" || status=1
if [ $shuffle = 1 ]; then shuffled_runs "$BUILD_DIR" || status=1; fi
if [ "${WD_SANITIZE_SUITE:-1}" != 0 ]; then
  echo "== The same suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  # Loaded libraries stay loaded until the leak check (see KeepModules.c).
  # Mesa's renderer draws in the calling thread: the leak check at exit
  # stops every thread, and render threads ending meanwhile made it fail.
  sanitize_env=(LD_PRELOAD="$PWD/$SANITIZE_DIR/tests/sanitizers/libwd_keep_modules.so"
    LP_NUM_THREADS=0)
  xvfb-run -a -s "$XVFB_SERVER" env "${sanitize_env[@]}" \
    ctest --test-dir "$SANITIZE_DIR" --output-on-failure --parallel "$(nproc)" "$@" || status=1
  if [ $shuffle = 1 ]; then shuffled_runs "$SANITIZE_DIR" "${sanitize_env[@]}" || status=1; fi
fi
exit $status
