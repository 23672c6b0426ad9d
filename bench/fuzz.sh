#!/usr/bin/env bash
# Fuzzes the readers of outside bytes with libFuzzer, each for the given number of seconds:
#   bash bench/fuzz.sh SECONDS [TARGET ...]     (default: every target; see tests/fuzz/)
# Installs clang when missing, builds under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/, starts from the committed corpus (tests/fuzz/corpus/<target>) and keeps what it
# learns in build-fuzz/corpus/<target>. A crash leaves its input in build-fuzz/crashes/<target>/;
# once the fault is fixed, copy that input into the committed corpus so the replay test guards it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: bash bench/fuzz.sh SECONDS [TARGET ...]}
shift

bash scripts/setup.sh --packages-only clang libclang-rt-14-dev

targets=("$@")
if ((${#targets[@]} == 0)); then
    for folder in tests/fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVELIA_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

printf '%-24s %10s %12s %8s %s\n' target seconds executions corpus crashes
for target in "${targets[@]}"; do
    corpus=build-fuzz/corpus/$target
    crashes=build-fuzz/crashes/$target
    mkdir -p "$corpus" "$crashes"
    cp -n tests/fuzz/corpus/"$target"/* "$corpus"/
    log=build-fuzz/$target.log
    status=0
    QT_QPA_PLATFORM=offscreen build-fuzz/tests/fuzz/fuzz_"$target" "$corpus" \
        -max_total_time="$seconds" -artifact_prefix="$crashes/" -print_final_stats=1 \
        -rss_limit_mb=4096 >"$log" 2>&1 || status=$?
    executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo ?)
    found=$(find "$crashes" -type f | wc -l)
    printf '%-24s %10s %12s %8s %s\n' "$target" "$seconds" "$executions" \
        "$(find "$corpus" -type f | wc -l)" "$found (exit $status, log $log)"
done
