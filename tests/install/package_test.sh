#!/usr/bin/env bash
# The Debian package: cpack builds it from the finished build, and it holds
# the launcher, the programs, the converted data, the desktop entry and the
# icon under /usr.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/wormdrift_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package written"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/wormdrift ./usr/lib/wormdrift/Wormdrift ./usr/lib/wormdrift/Options \
         ./usr/lib/wormdrift/Vantrel ./usr/share/wormdrift/Textures/Menu0Back.tga \
         ./usr/share/wormdrift/Collections/Main.cln ./usr/share/wormdrift/Sound/Mus \
         ./usr/share/applications/wormdrift.desktop \
         ./usr/share/icons/hicolor/256x256/apps/wormdrift.png; do
  grep -q " $f" <<< "$contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2 libopenmpt libqt6widgets6 qt6-qpa-plugins; do
  grep -q "$lib" <<< "$depends" || fail "the package does not depend on $lib: $depends"
done
echo "install_package: $(basename "$deb") holds the game; depends on: $depends"
