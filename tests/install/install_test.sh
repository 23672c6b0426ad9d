#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: every file in its place, the desktop entry and the
# AppStream metadata valid, the installed program runs and says its version.
# Usage: install_test.sh BUILD_FOLDER VERSION (the project's version, passed by CMake)
set -euo pipefail
build=$1
expected_version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

sizes=(16 22 24 32 48 64 128 256)
files=(bin/orvelia libexec/orvelia/orvelia-browser share/orvelia/index.png share/orvelia/lecture2.png
       "share/orvelia/Orvelia Logo.bmp" share/orvelia/OrveliaIcon.ICO
       share/applications/orvelia.desktop share/metainfo/org.orvelia.Orvelia.metainfo.xml)
for size in "${sizes[@]}"; do files+=("share/icons/hicolor/${size}x${size}/apps/orvelia.png"); done
for file in "${files[@]}"; do
    [[ -f "$prefix/$file" ]] || fail "missing $file"
done
[[ -x "$prefix/bin/orvelia" && -x "$prefix/libexec/orvelia/orvelia-browser" ]] ||
    fail "the programs are not executable"

# Each icon is a PNG of its size: width and height are the big-endian words at bytes 16 and 20.
for size in "${sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/orvelia.png"
    read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [[ "$width x $height" == "$size x $size" ]] || fail "icon ${size}: $width x $height"
done

desktop="$prefix/share/applications/orvelia.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
for line in 'Name=Orvelia' 'GenericName=Navigateur web' 'Exec=orvelia %U' \
            'Categories=Network;WebBrowser;' \
            'MimeType=text/html;application/xhtml+xml;x-scheme-handler/http;x-scheme-handler/https;'; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks: $line"
done
metainfo="$prefix/share/metainfo/org.orvelia.Orvelia.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli validate"
grep -qF "<release version=\"$expected_version\" " "$metainfo" ||
    fail "the AppStream file has no release $expected_version: $(grep '<release ' "$metainfo")"

version=$("$prefix/bin/orvelia" --version)
[[ "$version" == "Orvelia $expected_version" ]] || fail "--version printed: $version"
echo "installed and valid"
