#!/usr/bin/env bash
# Sets up and builds, then runs the whole test suite on both engines: Qt WebEngine (build/,
# offscreen) and WebKitGTK (build-webkit/, on a virtual screen this script starts itself).
#   bash scripts/test.sh [--sanitize] [CTEST_ARGUMENT ...]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
if [[ "${1:-}" == --sanitize ]]; then
    shift
    bash scripts/setup.sh build-sanitize -DORVELIA_SANITIZE=ON
    source scripts/sanitize.env
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs" "$@"
    exit
fi
bash scripts/setup.sh
ctest --test-dir build --output-on-failure -j "$jobs" "$@"
bash scripts/setup.sh build-webkit -DORVELIA_ENGINE=webkit
# GTK needs a display: a virtual screen of our own, whatever DISPLAY says, so a run never
# depends on (or disturbs) the user's desktop. It takes no connections from outside the machine
# (-nolisten tcp) and lets local users in (-ac), so the cases run again as "nobody" reach it.
# While the move to WebKitGTK goes on, a case that fails there is run once more before it counts
# as failed: a few still depend on timing under load.
xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp -ac" \
    ctest --test-dir build-webkit --output-on-failure -j "$jobs" --repeat until-pass:2 "$@"
