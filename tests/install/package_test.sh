#!/usr/bin/env bash
# The Debian package made from the build, looked at with dpkg-deb without installing it: its
# files under /usr, its version and the libraries it depends on.
# Usage: package_test.sh BUILD_FOLDER VERSION ENGINE (the project's version and engine, passed
# by CMake)
set -euo pipefail
build=$1
expected_version=$2
engine=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
debs=("$out"/orvelia_*.deb)
[[ -f "${debs[0]}" ]] || fail "no package made"
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
for file in ./usr/bin/orvelia ./usr/libexec/orvelia/orvelia-browser ./usr/share/orvelia/index.png ./usr/share/orvelia/lecture2.png \
            "./usr/share/orvelia/Orvelia Logo.bmp" ./usr/share/orvelia/OrveliaIcon.ICO \
            ./usr/share/applications/orvelia.desktop \
            ./usr/share/metainfo/org.orvelia.Orvelia.metainfo.xml \
            ./usr/share/icons/hicolor/48x48/apps/orvelia.png \
            ./usr/share/icons/hicolor/256x256/apps/orvelia.png; do
    grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
if grep -v '^\./usr/' <<<"$contents" | grep -qv '^\./$'; then
    fail "files outside /usr: $(grep -v '^\./usr/' <<<"$contents" | grep -v '^\./$')"
fi

[[ $(dpkg-deb -f "$deb" Package) == orvelia ]] || fail "Package"
version=$(dpkg-deb -f "$deb" Version)
[[ "$version" == "$expected_version" ]] || fail "Version: $version"
depends=$(dpkg-deb -f "$deb" Depends)
if [[ $engine == qt ]]; then
    libraries=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6webenginecore6 libqt6webenginewidgets6
               libqt6webenginecore6-bin qt6-qpa-plugins)
else
    libraries=(libgtk-3-0 libwebkit2gtk-4.1-0)
fi
for library in "${libraries[@]}" libpng16-16 libjpeg62-turbo libglib2.0-0 libgdk-pixbuf-2.0-0 \
               glib-networking; do
    grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# No maintainer scripts: installing and removing touch nothing of the user's.
if dpkg-deb -I "$deb" | grep -qE '(pre|post)(inst|rm)'; then fail "maintainer scripts"; fi
echo "package $(basename "$deb"): $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
