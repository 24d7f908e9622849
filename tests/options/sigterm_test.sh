#!/usr/bin/env bash
# The options tool ends on SIGTERM as any program does (the desktop's
# logout, a kill), though SDL runs inside it: started in the test run's
# display from a folder of its own, given SIGTERM once it is up, it is gone
# within moments, ended by the signal.
#   sigterm_test.sh <Options program>
set -euo pipefail
program=$(realpath "$1")
if [ -z "${DISPLAY:-}" ]; then
  echo "options_sigterm: no display"
  exit 77
fi
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2> /dev/null; rm -rf "$work"' EXIT
cd "$work"
"$program" > "$work/out.log" 2>&1 &
pid=$!
# Up once it has drawn its dialog: a second is plenty on llvmpipe, and a
# tool still starting is ended by the signal just the same.
sleep 1.5
kill -0 "$pid" 2> /dev/null || { cat "$work/out.log" >&2; echo "options_sigterm: the tool did not start" >&2; exit 1; }
kill -TERM "$pid"
for _ in $(seq 50); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
  echo "options_sigterm: the tool is still running 5 s after SIGTERM" >&2
  exit 1
fi
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 143 ] || { cat "$work/out.log" >&2; echo "options_sigterm: ended with status $status, not by the signal (143)" >&2; exit 1; }
echo "options_sigterm: ended by SIGTERM"
