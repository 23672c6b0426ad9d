#!/usr/bin/env bash
# Installs what is missing on Debian 12, then configures and builds into build/.
# Safe to run again: installed packages are skipped and the build is incremental.
#   bash scripts/setup.sh [BUILD_FOLDER [CMAKE_ARGUMENT ...]]   (default: build/)
#   bash scripts/setup.sh --packages-only [EXTRA_PACKAGE ...]
# --packages-only installs what is missing, the extra packages too (the fuzzing script adds clang
# this way), and builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages_only=0
extra=()
if [[ "${1:-}" == --packages-only ]]; then
    packages_only=1
    shift
    extra=("$@")
fi

PACKAGES=(
    build-essential cmake ninja-build pkg-config python3
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-webengine-dev qt6-webengine-dev-tools
    libqt6opengl6-dev libgl-dev qt6-qpa-plugins qt6-translations-l10n
    libpng-dev libjpeg-dev zlib1g-dev
    libglib2.0-dev libgdk-pixbuf-2.0-dev glib-networking
    libgtk-3-dev libwebkit2gtk-4.1-dev
    libgtest-dev
    xvfb xauth fonts-liberation2
    desktop-file-utils appstream dpkg-dev
    "${extra[@]}"
)

missing=()
for package in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

((packages_only)) && exit 0
build=${1:-build}
(($#)) && shift
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build"
