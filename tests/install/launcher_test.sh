#!/usr/bin/env bash
# An install into a temporary prefix, then the installed launcher, as a
# user whose data folder is new: the game starts, draws, quits, writes only
# into that folder (the installed tree stays byte for byte the same), and a
# second start finds the settings and the player store of the first.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_launcher: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || fail "cmake --install failed"
prefix=$work/prefix
[ -x "$prefix/bin/wormdrift" ] || fail "no launcher in $prefix/bin"
for f in share/wormdrift/Textures/Menu0Back.tga share/wormdrift/Textures/Tarvik/Publisher1_logo.tga \
         share/wormdrift/Collections/Tutorial.cln lib/wormdrift/Wormdrift lib/wormdrift/Options \
         share/applications/wormdrift.desktop share/icons/hicolor/48x48/apps/wormdrift.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
if find "$prefix/share/wormdrift" -name '*.jpg' | grep -q .; then
  fail "JPEG pictures were installed unconverted"
fi
desktop-file-validate "$prefix/share/applications/wormdrift.desktop" || fail "the desktop entry is not valid"

tree_sum() { (cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(tree_sum)

# In the sanitizer run the game keeps every check but the leak check at its
# exit (its tracer now and then crashes while the drivers' threads end).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export XDG_DATA_HOME=$work/xdg
user=$XDG_DATA_HOME/wormdrift
# The settings the options dialog would have saved on the first start.
mkdir -p "$user"
printf 'Windowed             1\r\nWidth                800\r\nHeight               600\r\n' > "$user/Options.txt"
cat > "$work/script.txt" <<'SCRIPT'
40 screenshot shot.png
41 quit
SCRIPT
export WORMDRIFT_SCRIPT=$work/script.txt
# From another folder: the launcher works in the user's own.
(cd "$work" && "$prefix/bin/wormdrift") || fail "the first start failed"
[ -s "$user/shot.png" ] || fail "the first start drew no screenshot into $user"
[ -f "$user/Error.log" ] || fail "no Error.log in $user"
[ -f "$user/SavedData/Game.dat" ] || fail "no player store in $user/SavedData"
[ -L "$user/Textures" ] && [ -L "$user/Wormdrift" ] || fail "the user folder does not link the installed data"
store=$(sha256sum < "$user/SavedData/Game.dat")

rm "$user/shot.png"
(cd "$work" && "$prefix/bin/wormdrift") || fail "the second start failed"
[ -s "$user/shot.png" ] || fail "the second start drew no screenshot"
grep -q "^Width *800" "$user/Options.txt" || fail "the second start lost the settings"
[ "$(sha256sum < "$user/SavedData/Game.dat")" = "$store" ] || fail "the second start rewrote the player store differently"
grep -q "Options.txt" "$user/Error.log" || fail "the error log does not show the settings read"

after=$(tree_sum)
[ "$before" = "$after" ] || fail "the installed tree changed: $(diff <(echo "$before") <(echo "$after") | head -5)"
echo "install_launcher: installed, started twice for a new user, installed tree unchanged"
