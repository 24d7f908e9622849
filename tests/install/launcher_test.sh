#!/usr/bin/env bash
# An install into a temporary prefix, laid out as Debian lays out a game,
# then the installed launcher, as a user whose data folder is new: the game
# starts, draws, quits, writes only into that folder (the installed tree
# stays byte for byte the same), and a second start finds the settings and
# the player store of the first. Then the player's folders the launcher
# must refuse or must leave as they are: the installed data itself, XDG
# values the XDG rules ignore, a link of the user's own, and (when run as
# root with the unprivileged test user of scripts/install-deps.sh) a link
# another user planted in a shared folder.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_launcher: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || fail "cmake --install failed"
prefix=$work/prefix
data=$prefix/share/games/wormdrift
[ -x "$prefix/games/wormdrift" ] || fail "no launcher in $prefix/games"
[ "$(readlink "$prefix/games/wormdrift-options")" = wormdrift ] || fail "wormdrift-options is not the launcher"
for f in share/games/wormdrift/Textures/Menu0Back.tga share/games/wormdrift/Textures/Tarvik/Publisher1_logo.tga \
         share/games/wormdrift/Collections/Tutorial.cln libexec/wormdrift/Wormdrift libexec/wormdrift/Options \
         share/applications/wormdrift.desktop share/icons/hicolor/48x48/apps/wormdrift.png \
         share/man/man6/wormdrift.6.gz share/man/man6/wormdrift-options.6.gz \
         share/doc/wormdrift/copyright share/doc/wormdrift/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ ! -e "$prefix/bin" ] && [ ! -e "$prefix/share/wormdrift" ] || fail "something is still installed in bin/ or share/wormdrift/"
if find "$data" -name '*.jpg' | grep -q .; then
  fail "JPEG pictures were installed unconverted"
fi
desktop-file-validate "$prefix/share/applications/wormdrift.desktop" || fail "the desktop entry is not valid"
grep -q "^Exec=$prefix/games/wormdrift\$" "$prefix/share/applications/wormdrift.desktop" ||
  fail "the desktop entry does not start $prefix/games/wormdrift"

tree_sum() { (cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(tree_sum)

# In the sanitizer run the game keeps every check but the leak check at its
# exit (its tracer now and then crashes while the drivers' threads end).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export HOME=$work/home
mkdir -p "$HOME"
export XDG_DATA_HOME=$work/xdg
user=$XDG_DATA_HOME/wormdrift
# The settings the options dialog would have saved on the first start.
settings() {
  mkdir -p "$1"
  printf 'Windowed             1\r\nWidth                800\r\nHeight               600\r\n' > "$1/Options.txt"
}
settings "$user"
cat > "$work/script.txt" <<'SCRIPT'
40 screenshot shot.png
41 quit
SCRIPT
export WORMDRIFT_SCRIPT=$work/script.txt
# From another folder: the launcher works in the user's own.
(cd "$work" && "$prefix/games/wormdrift") || fail "the first start failed"
[ -s "$user/shot.png" ] || fail "the first start drew no screenshot into $user"
[ -f "$user/Error.log" ] || fail "no Error.log in $user"
[ -f "$user/SavedData/Game.dat" ] || fail "no player store in $user/SavedData"
[ -L "$user/Textures" ] && [ -L "$user/Wormdrift" ] || fail "the user folder does not link the installed data"
[ "$(stat -c %a "$user")" = 700 ] || fail "the user folder is open to others: mode $(stat -c %a "$user")"
store=$(sha256sum < "$user/SavedData/Game.dat")
# Another user may reach the folders above it, but not into it.
test_user=$(bash "$(dirname "$0")/../../scripts/unprivileged.sh" name)
as_other() { setpriv --reuid="$test_user" --regid="$test_user" --clear-groups -- "$@"; }
if [ "$(id -u)" = 0 ] && id -u "$test_user" > /dev/null 2>&1; then
  chmod 711 "$work" "$XDG_DATA_HOME"
  as_other test -x "$XDG_DATA_HOME" || fail "the test user cannot reach $XDG_DATA_HOME"
  if as_other ls "$user" > /dev/null 2>&1 || as_other cat "$user/Options.txt" > /dev/null 2>&1; then
    fail "another user can read the player's folder"
  fi
fi

rm "$user/shot.png"
(cd "$work" && "$prefix/games/wormdrift") || fail "the second start failed"
[ -s "$user/shot.png" ] || fail "the second start drew no screenshot"
grep -q "^Width *800" "$user/Options.txt" || fail "the second start lost the settings"
[ "$(sha256sum < "$user/SavedData/Game.dat")" = "$store" ] || fail "the second start rewrote the player store differently"
grep -q "Options.txt" "$user/Error.log" || fail "the error log does not show the settings read"

# The installed data as the player's folder, or a folder inside it: refused
# with the reason, and nothing is written there.
for xdg in "$prefix/share/games" "$data/Fonts"; do
  if out=$(XDG_DATA_HOME=$xdg "$prefix/games/wormdrift" 2>&1); then
    fail "the launcher used \"$xdg/wormdrift\" as the player's folder"
  fi
  grep -q "is the installed game's folder" <<< "$out" || fail "no clear refusal for XDG_DATA_HOME=$xdg: $out"
done

# Values the XDG rules ignore (relative ones, one that would read as an
# option): the default under HOME is used, nothing is made where they point.
for xdg in "relative/xdg" "-p"; do
  rm -rf "${HOME:?}/.local"
  settings "$HOME/.local/share/wormdrift"
  (cd "$work" && XDG_DATA_HOME=$xdg "$prefix/games/wormdrift") || fail "XDG_DATA_HOME=$xdg stopped the game"
  [ -s "$HOME/.local/share/wormdrift/shot.png" ] || fail "XDG_DATA_HOME=$xdg: the default folder was not used"
  [ ! -e "$work/$xdg" ] || fail "XDG_DATA_HOME=$xdg made a folder"
done

# The player's folder a link of the user's own to a folder of his (his
# Documents, say, open to others on purpose, with a link of his own in it):
# followed as it is, its mode kept, his link kept.
mkdir -p "$work/own/Documents" "$work/own/xdg"
chmod 755 "$work/own/Documents"
settings "$work/own/Documents"
echo "my credits" > "$work/own/credits.txt"
ln -s "$work/own/credits.txt" "$work/own/Documents/Credits.txt"
ln -s "$work/own/Documents" "$work/own/xdg/wormdrift"
(cd "$work" && XDG_DATA_HOME=$work/own/xdg "$prefix/games/wormdrift") || fail "a folder linked by the user stopped the game"
[ -s "$work/own/Documents/shot.png" ] || fail "the linked folder was not used"
[ "$(stat -c %a "$work/own/Documents")" = 755 ] || fail "the launcher changed the mode of the user's linked folder"
[ "$(readlink "$work/own/Documents/Credits.txt")" = "$work/own/credits.txt" ] || fail "the launcher replaced a link of the user's own"

# A link another user planted where a shared, sticky folder would hold the
# player's folder: refused, and what it leads to stays untouched.
if [ "$(id -u)" = 0 ] && id -u "$test_user" > /dev/null 2>&1; then
  mkdir -p "$work/shared" "$work/victim"
  chmod 1777 "$work/shared"
  ln -s "$work/victim" "$work/shared/wormdrift"
  chown -h "$test_user" "$work/shared/wormdrift"
  if out=$(XDG_DATA_HOME=$work/shared "$prefix/games/wormdrift" 2>&1); then
    fail "the launcher followed a link another user planted"
  fi
  grep -q "is a link that is not this user's own" <<< "$out" || fail "no clear refusal of the planted link: $out"
  [ -z "$(ls -A "$work/victim")" ] || fail "the launcher wrote through the planted link"
  echo "install_launcher: a link another user planted is refused"
else
  echo "install_launcher: not root with the test user: a planted link of another user is not tried"
fi

after=$(tree_sum)
[ "$before" = "$after" ] || fail "the installed tree changed: $(diff <(echo "$before") <(echo "$after") | head -5)"
echo "install_launcher: installed as a game, started for new users, refused the installed data as a player's folder, installed tree unchanged"
