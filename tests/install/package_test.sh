#!/usr/bin/env bash
# The Debian package: cpack builds it from the finished build; it holds the
# launcher, the programs, the converted data, the desktop entry, the icon,
# the manual pages, the copyright file and the changelog where Debian puts a
# game's, its programs are hardened, and lintian finds nothing to say but
# what an override beside its reason allows.
#   package_test.sh <build folder> release|sanitized
set -euo pipefail
build=$1
kind=${2:-release}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/wormdrift_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package written"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/games/wormdrift ./usr/games/wormdrift-options ./usr/libexec/wormdrift/Wormdrift \
         ./usr/libexec/wormdrift/Options ./usr/libexec/wormdrift/Vantrel \
         ./usr/share/games/wormdrift/Textures/Menu0Back.tga \
         ./usr/share/games/wormdrift/Collections/Main.cln ./usr/share/games/wormdrift/Sound/Mus \
         ./usr/share/applications/wormdrift.desktop \
         ./usr/share/icons/hicolor/256x256/apps/wormdrift.png \
         ./usr/share/man/man6/wormdrift.6.gz ./usr/share/man/man6/wormdrift-options.6.gz \
         ./usr/share/doc/wormdrift/copyright ./usr/share/doc/wormdrift/changelog.gz; do
  grep -q " $f" <<< "$contents" || fail "the package lacks $f"
done
if grep -q ' \./usr/\(bin\|lib/wormdrift\|share/wormdrift\)/' <<< "$contents"; then
  fail "the package still installs into bin/, lib/wormdrift/ or share/wormdrift/"
fi
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2 libopenmpt libqt6widgets6 qt6-qpa-plugins; do
  grep -q "$lib" <<< "$depends" || fail "the package does not depend on $lib: $depends"
done
dpkg-deb -x "$deb" "$work/root"
grep -q '^Exec=/usr/games/wormdrift$' "$work/root/usr/share/applications/wormdrift.desktop" ||
  fail "the desktop entry does not start /usr/games/wormdrift"

# Every tag lintian gives, at every level down to the pedantic ones, fails
# the test; the package's overrides (each with its reason beside it) are
# the only way to accept one.
overrides="$source_dir/data/install/lintian-overrides"
if [ -f "$overrides" ]; then
  grep -v '^#' "$overrides" | grep -q . || fail "the lintian overrides are empty"
  # A line or block of overrides right below its comment, blocks apart.
  awk 'NF == 0 { above = ""; next } /^#/ { above = "reason"; next }
       above == "" { bad = 1; print "no reason above: " $0 > "/dev/stderr" }
       { above = "override" } END { exit bad }' \
    "$overrides" || fail "every lintian override needs its reason in a comment above it"
fi
# A sanitizer build's programs are checked by the sanitizers instead of
# the fortified functions, which they replace: that one tag is not asked
# of them.
suppress=()
if [ "$kind" = sanitized ]; then suppress=(--suppress-tags hardening-no-fortify-functions); fi
TMPDIR=$work lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic \
  --tag-display-limit 0 "${suppress[@]}" "$deb" > "$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log" >&2
  fail "lintian does not pass the package"
}
if grep -v '^N:' "$work/lintian.log" | grep -q '^[EWIPX]:'; then
  cat "$work/lintian.log" >&2
  fail "lintian reports tags"
fi
echo "install_package: $(basename "$deb") holds the game, lintian passes; depends on: $depends"
