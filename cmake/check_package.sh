#!/bin/sh
# Builds the Debian package and checks it from the outside: its name, its control fields,
# its files (unpacked into a scratch folder, never into this machine's system), the desktop
# entry, and lintian's verdict.
set -eu
build="$1"
version="$2"
deb="$build/tevrak-x-veltro_${version}_amd64.deb"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail () { echo "package: $*" >&2; exit 1; }

rm -f "$deb"
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
[ -f "$deb" ] || fail "no $deb"

field () { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tevrak-x-veltro ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is $(field Architecture)"
for library in libasound2 libcurl4 libexpat1 libfreetype6 libstdc++6 fonts-dejavu-core libx11-6 libxext6 libxrandr2 \
               libxinerama1 libxcursor1; do
    field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
done

dpkg -x "$deb" "$scratch/root"
for f in usr/bin/tevrak-x-veltro usr/bin/veltro-cli; do
    [ -x "$scratch/root/$f" ] || fail "$f missing or not executable"
done
for f in usr/share/applications/tevrak-x-veltro.desktop usr/share/icons/hicolor/256x256/apps/tevrak-x-veltro.png \
         usr/share/doc/tevrak-x-veltro/copyright usr/share/doc/tevrak-x-veltro/changelog.gz \
         usr/share/man/man1/tevrak-x-veltro.1.gz usr/share/man/man1/veltro-cli.1.gz \
         usr/share/bash-completion/completions/veltro-cli usr/share/mime/packages/tevrak-x-veltro.xml \
         usr/share/metainfo/com.zelvoraudio.TevrakXVeltro.metainfo.xml; do
    [ -f "$scratch/root/$f" ] || fail "$f missing"
done
[ "$(find "$scratch/root" -type f | wc -l)" -eq 11 ] || fail "unexpected files: $(find "$scratch/root" -type f)"

# The packaged tool runs from where it was unpacked.
[ "$("$scratch/root/usr/bin/veltro-cli" --version | head -n 1)" = "veltro-cli $version" ] || fail "veltro-cli --version"

desktop-file-validate "$scratch/root/usr/share/applications/tevrak-x-veltro.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$scratch/root/usr/share/metainfo/com.zelvoraudio.TevrakXVeltro.metainfo.xml" \
    >"$scratch/appstream.log" 2>&1 || { cat "$scratch/appstream.log" >&2; fail "metainfo"; }
# The MIME types name .veltro and .veltroset files, by name and, renamed, by their root element.
mkdir -p "$scratch/mime/packages"
cp "$scratch/root/usr/share/mime/packages/tevrak-x-veltro.xml" "$scratch/mime/packages/"
update-mime-database "$scratch/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -q '^application/x-tevrak-x-veltro:\*\.veltro$' "$scratch/mime/globs" || fail "no glob for *.veltro"
grep -q 'application/x-tevrak-x-veltro' "$scratch/mime/XMLnamespaces" || fail "no root element for a renamed file"
grep -q '^application/x-tevrak-x-veltro-setup:\*\.veltroset$' "$scratch/mime/globs" || fail "no glob for *.veltroset"
grep -q ' setup application/x-tevrak-x-veltro-setup' "$scratch/mime/XMLnamespaces" || fail "no root element for a renamed setup"
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
if grep -E '^E: ' "$scratch/lintian.log" >&2; then
    fail "lintian reports errors"
fi
cat "$scratch/lintian.log" | grep -v 'root privileges' || true
echo "package: $deb is sound"
