#!/usr/bin/env bash
# Sets up and builds, then runs the whole test suite. Tests run offscreen and need no display.
#   bash scripts/test.sh [--sanitize] [CTEST_ARGUMENT ...]
# --sanitize builds our code with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs the same suite there (see scripts/sanitize.env).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == --sanitize ]]; then
    shift
    bash scripts/setup.sh build-sanitize -DORVELIA_SANITIZE=ON
    source scripts/sanitize.env
    ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" "$@"
    exit
fi
bash scripts/setup.sh
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
