#!/usr/bin/env bash
# Sets up and builds (as scripts/setup.sh), then makes the Debian package of the browser in
# build/package/: orvelia_<version>_<arch>.deb, installing under /usr. Install it with
#   sudo apt install ./build/package/orvelia_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

rm -f build/package/orvelia_*.deb
cpack --config build/CPackConfig.cmake -B build/package >/dev/null
deb=$(ls build/package/orvelia_*.deb)
echo "Package: $deb"
dpkg-deb -f "$deb" Package Version Depends
