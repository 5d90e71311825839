#!/bin/bash
# The Debian package CPack makes from this build: its name, its files, its
# dependencies (a package for every shared library the executables link), a
# desktop entry desktop-file-validate accepts and a MIME type that
# update-mime-database reads, and (where lintian is installed) no error from
# lintian: a copyright file, a changelog, a real maintainer, hardened binaries.
# Usage: test_deb.sh BUILD_DIR KORVANE_BINARY
set -u
BUILD=$1
KORVANE=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

VERSION=$("$KORVANE" --version | cut -d' ' -f2)
ARCH=$(dpkg --print-architecture)
cpack -G DEB -B "$WORK/out" --config "$BUILD/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1 \
    || { cat "$WORK/cpack.log"; fail "cpack"; }
DEB="$WORK/out/korvane_${VERSION}_${ARCH}.deb"
[ -f "$DEB" ] || fail "no korvane_${VERSION}_${ARCH}.deb; made: $(ls "$WORK/out")"

[ "$(dpkg-deb -f "$DEB" Package)" = korvane ] || fail "Package: $(dpkg-deb -f "$DEB" Package)"
[ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || fail "Version: $(dpkg-deb -f "$DEB" Version)"
[ "$(dpkg-deb -f "$DEB" Architecture)" = "$ARCH" ] || fail "Architecture: $(dpkg-deb -f "$DEB" Architecture)"

expected="./usr/bin/korvane
./usr/bin/korvane-cli
./usr/share/applications/korvane.desktop
./usr/share/doc/korvane/changelog.gz
./usr/share/doc/korvane/copyright
./usr/share/icons/hicolor/128x128/apps/korvane.png
./usr/share/icons/hicolor/16x16/apps/korvane.png
./usr/share/icons/hicolor/22x22/apps/korvane.png
./usr/share/icons/hicolor/24x24/apps/korvane.png
./usr/share/icons/hicolor/256x256/apps/korvane.png
./usr/share/icons/hicolor/32x32/apps/korvane.png
./usr/share/icons/hicolor/48x48/apps/korvane.png
./usr/share/icons/hicolor/64x64/apps/korvane.png
./usr/share/korvane/PATTERN_BG_GRID.png
./usr/share/korvane/SPRITE_BG_GRID.png
./usr/share/man/man1/korvane-cli.1.gz
./usr/share/man/man1/korvane.1.gz
./usr/share/mime/packages/korvane.xml"
dpkg-deb -c "$DEB" >"$WORK/contents" || fail "dpkg-deb -c"
files=$(awk '$1 !~ /^d/ { print $6 }' "$WORK/contents" | LC_ALL=C sort)
[ "$files" = "$(echo "$expected" | LC_ALL=C sort)" ] || fail "files in the package:
$files"
for exe in korvane korvane-cli; do
    grep -q "^-rwxr-xr-x root/root .* ./usr/bin/$exe\$" "$WORK/contents" || fail "$exe is not an executable owned by root"
done

# Every library the executables name must come from a package the package depends on.
depends=$(dpkg-deb -f "$DEB" Depends)
names=" $(echo "$depends" | sed 's/([^)]*)//g; s/|/ /g; s/,/ /g' | tr -s ' ') "
[[ "$names" == *" libsdl2-2.0-0 "* ]] || fail "no SDL2 in Depends: $depends"
dpkg-deb -x "$DEB" "$WORK/root"
# The package holding library file $1, under any of its names (/lib is /usr/lib).
owner() {
    local path found
    for path in "$1" "$(readlink -f "$1")" "/usr$1" "${1#/usr}"; do
        found=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
        [ -n "$found" ] && { echo "$found"; return; }
    done
}
for exe in "$WORK/root/usr/bin/"*; do
    for lib in $(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(ldd "$exe" | awk -v lib="$lib" '$1 == lib { print $3 }')
        [ -n "$path" ] || fail "$(basename "$exe") needs $lib, which is not found"
        package=$(owner "$path")
        [ -n "$package" ] || fail "no package holds $path"
        [[ "$names" == *" $package "* ]] || fail "$(basename "$exe") links $lib of $package, not in Depends: $depends"
    done
done

DESKTOP="$WORK/root/usr/share/applications/korvane.desktop"
report=$(desktop-file-validate "$DESKTOP" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=korvane %f' "$DESKTOP" || fail "the desktop entry does not open the file it is given"
grep -qx 'Icon=korvane' "$DESKTOP" || fail "the desktop entry names another icon"
MIME_TYPE=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$WORK/root/usr/share/mime/packages/korvane.xml")
grep -qx "MimeType=$MIME_TYPE;" "$DESKTOP" || fail "the desktop entry does not open $MIME_TYPE"

mkdir -p "$WORK/mime/packages"
cp "$WORK/root/usr/share/mime/packages/korvane.xml" "$WORK/mime/packages/"
XDG_DATA_HOME="$WORK" update-mime-database "$WORK/mime" >"$WORK/mime.log" 2>&1 || { cat "$WORK/mime.log"; fail "update-mime-database"; }
[ -s "$WORK/mime.log" ] && { cat "$WORK/mime.log"; fail "update-mime-database complained"; }
grep -q "^[0-9]*:$MIME_TYPE:\*\.vedrak\$" "$WORK/mime/globs2" || fail "*.vedrak is not $MIME_TYPE: $(cat "$WORK/mime/globs2")"
[ -f "$WORK/mime/$MIME_TYPE.xml" ] || fail "update-mime-database made no $MIME_TYPE.xml"

[ "$(dpkg-deb -f "$DEB" Maintainer)" != "" ] || fail "no Maintainer"
case "$(dpkg-deb -f "$DEB" Maintainer)" in *@localhost*) fail "the Maintainer is at localhost";; esac
zcat "$WORK/root/usr/share/doc/korvane/changelog.gz" | head -1 | grep -q "^korvane ($VERSION) " \
    || fail "the changelog does not start with this version"
# The binaries bind every symbol at start (-z now), with read-only relocations.
for exe in korvane korvane-cli; do
    readelf -d "$WORK/root/usr/bin/$exe" | grep -q 'BIND_NOW' || fail "$exe is not linked with -z now"
    readelf -l "$WORK/root/usr/bin/$exe" | grep -q 'GNU_RELRO' || fail "$exe has no read-only relocations"
done
if command -v lintian >/dev/null; then
    lintian "$DEB" >"$WORK/lintian.log" 2>&1
    grep '^E: ' "$WORK/lintian.log" && fail "lintian reports errors"
    grep -E 'hardening-no-(bindnow|relro)|no-copyright-file|no-changelog|bogus-mail-host' "$WORK/lintian.log" \
        && fail "lintian reports missing hardening or package files"
else
    echo "lintian is not installed: its check is left out"
fi
echo PASS
