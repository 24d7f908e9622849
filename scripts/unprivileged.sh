#!/usr/bin/env bash
# The unprivileged user the tests run as when they run as root (CI does):
# the cases whose meaning depends on permissions, which do not bind root,
# run once more as this user (tests/unprivileged_test.sh), and the
# launcher's test plants a link in its name. A system user without a home,
# a shell or a password, made once; it owns nothing but what a test run
# makes for it.
#   unprivileged.sh name    prints its name
#   unprivileged.sh create  makes it when it is missing (root only; idempotent)
set -euo pipefail
NAME=wormdrift-tests

case "${1:-}" in
  name) echo "$NAME" ;;
  create)
    if id -u "$NAME" > /dev/null 2>&1; then exit 0; fi
    if [ "$(id -u)" -ne 0 ]; then
      echo "unprivileged: only root can create the test user $NAME" >&2
      exit 1
    fi
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
      --shell /usr/sbin/nologin --comment "Wormdrift tests run as a normal user" "$NAME"
    echo "unprivileged: created the system user $NAME"
    ;;
  *) echo "usage: unprivileged.sh name|create" >&2; exit 2 ;;
esac
