#!/usr/bin/env bash
# memory_sheets.sh BUILD_DIR: the readers on workbooks made to exhaust memory (a few MB on disk,
# hundreds of MB to GBs once read). Each is read or refused; prints the seconds, the peak memory
# and the outcome against the target: under 512 MiB and 20 s whatever the content. Then the whole
# cota import, --dry-run and writing, of two valid workbooks of 1,048,576 rows (huge_workbooks.py:
# 16 numbers a row; 237 product codes cycling) on a demo database, against the same target.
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

# The whole import on valid workbooks of a sheet's full height, on a demo database: the reader,
# the preview that lists every row not written, and the writes.
cota=$build/cli/cota
erpdb=$build/erpdb/erpdb
[ -x "$cota" ] && [ -x "$erpdb" ] || { echo "memory: cota or erpdb not built" >&2; exit 0; }
db=$data/huge-db
rm -rf "$db" "$db.base"
"$erpdb" create --sqlite "$db.base" --size 1 >/dev/null
quota=$("$cota" quotas --sqlite "$db.base" --company 1 2>/dev/null | sed -n 2p | cut -f1)
/usr/bin/python3 - "$db.base/vargo_ven.db" >"$data/huge-codes.txt" <<'PY'
import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute(
    "SELECT CODIGO_PRODUTO FROM PRODUTO ORDER BY SEQUENCIAL_PRODUTO LIMIT 237")
print("\n".join(r[0] for r in rows))
PY
echo "cota import of huge workbooks, quota $quota (target: < 512 MiB, < 20 s)"
for kind in numbers products; do
    file=$data/huge-$kind.xlsx
    [ -f "$file" ] || /usr/bin/python3 "$here/huge_workbooks.py" "$kind" "$file" "$data/huge-codes.txt"
    for mode in --dry-run write; do
        rm -rf "$db"
        cp -r "$db.base" "$db"
        args=(import --sqlite "$db" --quota "$quota" --overwrite)
        [ "$mode" = write ] || args+=("$mode")
        status=0
        /usr/bin/time -o "$data/time.out" -f "%e %M" "$cota" "${args[@]}" "$file" \
            >"$data/huge.out" 2>"$data/huge.err" || status=$?
        read -r wall kib < <(tail -1 "$data/time.out")
        mib=$((kib / 1024))
        if [ "$status" = 0 ]; then outcome=$(grep -v "^Command" "$data/huge.err" | tail -1 || true)
        else outcome="failed ($status): $(head -1 "$data/huge.err")"; fi
        verdict=$(awk -v m="$mib" -v s="$wall" 'BEGIN { print (m < 512 && s < 20) ? "ok" : "OVER TARGET" }')
        printf '  %-8s %-9s %6.1f MB on disk %7.2f s %6d MiB  %s  %s\n' "$kind" "$mode" \
            "$(awk -v b="$(stat -c %s "$file")" 'BEGIN { print b / 1e6 }')" "$wall" "$mib" \
            "$verdict" "$outcome"
    done
done
rm -rf "$db" "$db.base"
