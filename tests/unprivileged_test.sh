#!/usr/bin/env bash
# Run as root, the cases whose meaning depends on permissions (fixtures
# named *PermissionsTest, which skip themselves as root) run here once more
# as the unprivileged user of scripts/unprivileged.sh. The user may read the
# programs (copied into a folder of this run when the build tree is closed
# to him) and write only a folder of his own that this run makes and
# removes. Not as root those cases ran in their own programs: skipped (77).
#   unprivileged_test.sh <test program>...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "unprivileged: $*" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  echo "unprivileged: not root: the permission cases ran as this user in their own programs"
  exit 77
fi
user=$(bash "$here/../scripts/unprivileged.sh" name)
id -u "$user" > /dev/null 2>&1 ||
  fail "no user $user: scripts/install-deps.sh makes it (bash scripts/unprivileged.sh create)"
command -v setpriv > /dev/null || fail "setpriv (util-linux) is missing"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 711 "$work"
home=$work/home
mkdir "$home"
chown "$user:" "$home"
chmod 700 "$home"
as_user() { setpriv --reuid="$user" --regid="$user" --clear-groups --no-new-privs -- "$@"; }

# What the programs need to read, as the user may reach it: a file of the
# build tree he cannot read is copied into a folder he may read.
mkdir "$work/read"
chmod 755 "$work/read"
readable() {
  if as_user test -r "$1"; then
    echo "$1"
  else
    cp "$1" "$work/read/" && chmod a+rX "$work/read/$(basename "$1")"
    echo "$work/read/$(basename "$1")"
  fi
}
# The sanitizers' preloaded helper and suppressions, when set.
env_settings=(PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$home" TMPDIR="$home" WORMDRIFT_MESSAGES=stderr)
if [ -n "${LD_PRELOAD:-}" ]; then env_settings+=(LD_PRELOAD="$(readable "$LD_PRELOAD")"); fi
if [ -n "${ASAN_SYMBOLIZER_PATH:-}" ]; then env_settings+=(ASAN_SYMBOLIZER_PATH="$ASAN_SYMBOLIZER_PATH"); fi
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  value=${!name:-}
  [ -n "$value" ] || continue
  if [[ $value =~ suppressions=([^:]*) ]]; then
    value=${value/${BASH_REMATCH[1]}/$(readable "${BASH_REMATCH[1]}")}
  fi
  env_settings+=("$name=$value")
done

total=0
for program in "$@"; do
  program=$(realpath "$program")
  runnable=$(readable "$program")
  log=$work/$(basename "$program").log
  # /tmp stays the system's: some cases make their folders there by name.
  if ! (cd "$home" && as_user env -i "${env_settings[@]}" "$runnable" \
    --gtest_filter='*PermissionsTest.*' --gtest_brief=0) > "$log" 2>&1; then
    cat "$log" >&2
    fail "$(basename "$program") failed as $user"
  fi
  if grep -q '\[  SKIPPED \]' "$log"; then
    cat "$log" >&2
    fail "$(basename "$program"): a permission case skipped itself as $user"
  fi
  ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$log")
  [ "${ran:-0}" -gt 0 ] || { cat "$log" >&2; fail "$(basename "$program") has no permission case"; }
  echo "unprivileged: $(basename "$program"): $ran permission cases passed as $user"
  total=$((total + ran))
done
echo "unprivileged: $total cases passed as $user"
