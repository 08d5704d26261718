#!/usr/bin/env bash
# run-fuzz.sh BUILD_DIR SECONDS: runs every fuzz target for SECONDS, side by side (one per
# core), from the committed seeds and a growing corpus in fuzz/corpus-NAME (not committed).
# Every crash, timeout, leak or out-of-memory input found is copied to
# tests/sheets/regressions, which `./run test` replays; the script then exits 1.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
regressions=$root/tests/sheets/regressions
mkdir -p "$regressions"

pids=() names=()
for target in "$build"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=${target##*/fuzz_}
    corpus=$root/fuzz/corpus-$name
    artifacts=$build/fuzz/artifacts-$name
    rm -rf "$artifacts"
    mkdir -p "$corpus" "$artifacts"
    dict=()
    [ -f "$root/fuzz/$name.dict" ] && dict=(-dict="$root/fuzz/$name.dict")
    echo "fuzz: $name for ${seconds}s (log: $build/fuzz/$name.log)"
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        /usr/bin/time -o "$build/fuzz/$name.cpu" -f '%U %S' "$target" "$corpus" "$root/fuzz/seeds/$name" "${dict[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 >"$build/fuzz/$name.log" 2>&1 &
    pids+=($!) names+=("$name")
done
[ ${#pids[@]} -gt 0 ] || { echo "fuzz: no targets in $build/fuzz" >&2; exit 1; }

status=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || true
    name=${names[$i]}
    log=$build/fuzz/$name.log
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    cpu=$(tail -n1 "$build/fuzz/$name.cpu" 2>/dev/null | awk '{ printf "%.2f", ($1 + $2) / 3600 }')
    echo "fuzz: $name: $runs runs, $cpu CPU hours, corpus $(ls "$root/fuzz/corpus-$name" | wc -l) files"
    for f in "$build/fuzz/artifacts-$name"/*; do
        [ -f "$f" ] || continue
        cp "$f" "$regressions/$name-${f##*/}"
        echo "fuzz: $name FOUND ${f##*/} -> tests/sheets/regressions/$name-${f##*/}" >&2
        grep -m1 -A12 'ERROR\|SUMMARY\|runtime error' "$log" >&2 || true
        status=1
    done
done
[ $status -eq 0 ] && echo "fuzz: nothing found"
exit $status
