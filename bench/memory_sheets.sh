#!/usr/bin/env bash
# memory_sheets.sh BUILD_DIR: the readers on workbooks made to exhaust memory (a few MB on disk,
# hundreds of MB to GBs once read). Each is read or refused; prints the seconds, the peak memory
# and the outcome against the target: under 512 MiB and 20 s whatever the content.
set -euo pipefail
build=$(cd "$1" && pwd)
tool=$build/bench/sheets_bench_tool
data=$build/bench-data
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$data"
command -v /usr/bin/time >/dev/null || { echo "memory: /usr/bin/time missing" >&2; exit 0; }

echo "readers on hostile workbooks (target: read or refused, < 512 MiB, < 20 s)"
for kind in strings-long strings-short cells; do
    file=$data/hostile-$kind.xlsx
    [ -f "$file" ] || /usr/bin/python3 "$here/hostile_workbooks.py" "$kind" "$file"
    status=0
    /usr/bin/time -o "$data/time.out" -f "%e %M" "$tool" read "$file" >"$data/hostile.out" \
        2>"$data/hostile.err" || status=$?
    read -r wall kib < <(tail -1 "$data/time.out")
    mib=$((kib / 1024))
    if [ "$status" = 0 ]; then outcome="read"; else outcome="refused: $(head -1 "$data/hostile.err")"; fi
    verdict=$(awk -v m="$mib" -v s="$wall" 'BEGIN { print (m < 512 && s < 20) ? "ok" : "OVER TARGET" }')
    printf '  %-14s %6.1f MB on disk %7.2f s %6d MiB  %s  %s\n' "$kind" \
        "$(awk -v b="$(stat -c %s "$file")" 'BEGIN { print b / 1e6 }')" "$wall" "$mib" "$verdict" \
        "$outcome"
done
