#!/usr/bin/env bash
# Hand-over against cold start (bench/handover.py): builds the browser, then measures under an
# Xvfb of 1600x1000x24 unless DISPLAY is set. Usage: bash bench/handover.sh [RUNS]
# Environment: BUILD (build folder, default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath -m "${BUILD:-build}")
cmake --build "$BUILD" --target orvelia >/dev/null
# The engine's sandbox cannot run as root.
((EUID != 0)) || export QTWEBENGINE_DISABLE_SANDBOX=1
run=(python3 bench/handover.py "$BUILD/orvelia" "$PWD/assets" "${1:-7}")
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" "${run[@]}"
fi
exec "${run[@]}"
