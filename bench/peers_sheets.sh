#!/usr/bin/env bash
# peers_sheets.sh BUILD_DIR: the sheets layer against outside readers and writers, measured
# in the same run. Installs its own peers (Debian: python3-openpyxl, python3-xlrd,
# python3-xlwt, xlsx2csv, time; npm: xlsx into BUILD_DIR/bench-peers); nothing of theirs is
# committed. Prints seconds, peak memory and each ratio with its target.
set -euo pipefail
build=$(cd "$1" && pwd)
tool=$build/bench/sheets_bench_tool
data=$build/bench-data
peers=$build/bench-peers
mkdir -p "$data" "$peers"
PY=/usr/bin/python3 # Debian's modules; the first python3 on PATH may be another
XLSX_ROWS=100000
XLS_ROWS=65000

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
missing=()
for p in python3-openpyxl python3-xlrd python3-xlwt xlsx2csv time; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "peers: installing ${missing[*]}" >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null || true
    # python3-xlwt may be missing from a release: install what exists, one by one.
    for p in "${missing[@]}"; do
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$p" >/dev/null \
            || echo "peers: $p not installable" >&2
    done
fi
if [ ! -d "$peers/node_modules/xlsx" ] && command -v npm >/dev/null; then
    (cd "$peers" && npm install --no-audit --no-fund --silent xlsx >/dev/null 2>&1) || echo "peers: npm xlsx not installable" >&2
fi

# measure NAME RUNS COMMAND...: best CPU seconds (user + system: steadier than elapsed time
# on a machine shared with other work) and largest peak RSS (MiB) over RUNS.
declare -A SECS MIB WALL
measure() {
    local name=$1 runs=$2 best="" peak=0 i s m user sys wall
    shift 2
    for ((i = 0; i < runs; i++)); do
        if ! /usr/bin/time -o "$data/time.out" -f "%U %S %e %M" "$@" >/dev/null 2>"$data/$name.err"; then
            echo "peers: $name failed: $(tail -3 "$data/$name.err")" >&2
            return 0
        fi
        read -r user sys wall m <"$data/time.out"
        s=$(awk -v u="$user" -v y="$sys" 'BEGIN { printf "%.2f", u + y }')
        WALL[$name]=$wall
        m=$((m / 1024))
        if [ -z "$best" ] || awk "BEGIN{exit !($s < $best)}"; then best=$s; fi
        [ "$m" -gt "$peak" ] && peak=$m
    done
    SECS[$name]=$best; MIB[$name]=$peak
    printf '  %-28s %8.2f s CPU %8.2f s elapsed %6d MiB\n' "$name" "$best" "${WALL[$name]}" "$peak"
}
# ratio LABEL SLOWER FASTER TARGET: prints SLOWER/FASTER against "at least TARGET".
ratio() {
    local label=$1 a=${SECS[$2]:-} b=${SECS[$3]:-} target=$4
    if [ -z "$a" ] || [ -z "$b" ]; then printf '  %-44s n/a (peer missing)\n' "$label"; return; fi
    awk -v l="$label" -v a="$a" -v b="$b" -v t="$target" 'BEGIN {
        r = (b > 0 ? a / b : 0); printf "  %-44s %6.2f  (target >= %s) %s\n", l, r, t, (r >= t ? "ok" : "BELOW TARGET") }'
}
# most LABEL A B LIMIT: A/B against "at most LIMIT".
most() {
    local label=$1 a=${SECS[$2]:-} b=${SECS[$3]:-} limit=$4
    if [ -z "$a" ] || [ -z "$b" ]; then printf '  %-44s n/a (failed)\n' "$label"; return; fi
    awk -v l="$label" -v a="$a" -v b="$b" -v t="$limit" 'BEGIN {
        r = (b > 0 ? a / b : 0); printf "  %-44s %6.2f  (target <= %s) %s\n", l, r, t, (r <= t ? "ok" : "ABOVE TARGET") }'
}

cat >"$data/openpyxl_read.py" <<'PY'
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
n = 0
for row in wb.worksheets[0].iter_rows(values_only=True):
    for v in row:
        if v is not None:
            n += 1
print(n)
PY
cat >"$data/xlrd_read.py" <<'PY'
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
n = 0
for r in range(s.nrows):
    for v in s.row_values(r):
        if v != "":
            n += 1
print(n)
PY
cat >"$data/xlwt_write.py" <<'PY'
import sys, xlwt
rows = int(sys.argv[2])
wb = xlwt.Workbook(encoding="utf-8"); ws = wb.add_sheet("Cota")
fmt = {0: "###,###,##0", 2: "###,###,##0", 3: "###,###,##0.000", 4: "dd/mm/yyyy", 7: "###,###,##0.00", 10: "dd/mm/yyyy", 11: "###,###,##0.000"}
styles = {c: xlwt.easyxf(num_format_str=f) for c, f in fmt.items()}
plain = xlwt.Style.default_style
for c, t in enumerate(["Código", "Descrição", "Quantidade", "Peso", "Data", "Região", "Setor", "Preço", "Linha", "Lote", "Validade", "Vendido"]):
    ws.write(0, c, t)
for i in range(rows):
    v = [1000 + i, "PRODUTO %d CORTE SUÍNO" % (i % 5000), (i % 997) * 1.5, i * 0.001, 45000 + i % 365,
         "REGIÃO %d" % (i % 50), "SETOR %d" % (i % 200), (i % 1000) / 7.0, i % 10, "L%d" % (100000 + i % 20000),
         45400 + i % 90, i * 0.25 if i % 3 else 0]
    row = ws.row(i + 1)
    for c, x in enumerate(v):
        row.write(c, x, styles.get(c, plain))
    if i % 1000 == 0:
        ws.flush_row_data()
wb.save(sys.argv[1])
PY
cat >"$data/sheetjs_read.js" <<'JS'
const XLSX = require(process.argv[3]);
const wb = XLSX.readFile(process.argv[2]);
const ws = wb.Sheets[wb.SheetNames[0]];
let n = 0;
for (const k in ws) if (k[0] !== '!') n++;
console.log(n);
JS

echo "sheets: making the inputs ($XLSX_ROWS x 12 .xlsx by plain libxlsxwriter, $XLS_ROWS x 12 .xls by ours)"
[ -f "$data/read.xlsx" ] || "$tool" make-xlsx "$data/read.xlsx" "$XLSX_ROWS" >/dev/null
[ -f "$data/read.xls" ] || "$tool" write-xls "$data/read.xls" "$XLS_ROWS" >/dev/null
shared=$($PY -c "import zipfile,sys; print(zipfile.ZipFile(sys.argv[1]).getinfo('xl/sharedStrings.xml').file_size)" "$data/read.xlsx")
sheetxml=$($PY -c "import zipfile,sys; print(zipfile.ZipFile(sys.argv[1]).getinfo('xl/worksheets/sheet1.xml').file_size)" "$data/read.xlsx")
echo "  read.xlsx $(stat -c %s "$data/read.xlsx") bytes, sheet XML $sheetxml, shared strings XML $shared"

echo "sheets: reading $XLSX_ROWS x 12 .xlsx"
measure ours-read-xlsx 5 "$tool" read "$data/read.xlsx"
measure floor-inflate-expat 5 "$tool" floor "$data/read.xlsx"
measure floor-inflate 5 "$tool" inflate "$data/read.xlsx"
$PY -c "import openpyxl" 2>/dev/null && measure openpyxl-read-only 1 $PY "$data/openpyxl_read.py" "$data/read.xlsx"
[ -d "$peers/node_modules/xlsx" ] && measure sheetjs-xlsx 2 node "$data/sheetjs_read.js" "$data/read.xlsx" "$peers/node_modules/xlsx"
command -v xlsx2csv >/dev/null && measure xlsx2csv 1 xlsx2csv "$data/read.xlsx"

echo "sheets: reading $XLS_ROWS x 12 .xls"
measure ours-read-xls 5 "$tool" read "$data/read.xls"
$PY -c "import xlrd" 2>/dev/null && measure xlrd 1 $PY "$data/xlrd_read.py" "$data/read.xls"

echo "sheets: writing"
measure ours-write-xlsx 3 "$tool" write-xlsx "$data/out.xlsx" "$XLSX_ROWS"
measure plain-libxlsxwriter 3 "$tool" plain-xlsx "$data/plain.xlsx" "$XLSX_ROWS"
measure ours-write-xlsx-10k 3 "$tool" write-xlsx "$data/out10k.xlsx" 10000
measure ours-write-xls 3 "$tool" write-xls "$data/out.xls" "$XLS_ROWS"
$PY -c "import xlwt" 2>/dev/null && measure xlwt 1 $PY "$data/xlwt_write.py" "$data/xlwt.xls" "$XLS_ROWS"

echo "sheets: ratios"
ratio "openpyxl read-only / ours (.xlsx)" openpyxl-read-only ours-read-xlsx 9
ratio "SheetJS / ours (.xlsx)" sheetjs-xlsx ours-read-xlsx 1
ratio "xlsx2csv / ours (.xlsx)" xlsx2csv ours-read-xlsx 1
most "ours / inflate+expat floor (.xlsx)" ours-read-xlsx floor-inflate-expat 2
most "ours / inflating the sheet alone (.xlsx)" ours-read-xlsx floor-inflate 2
ratio "xlrd / ours (.xls)" xlrd ours-read-xls 10
most "ours / plain libxlsxwriter (write .xlsx)" ours-write-xlsx plain-libxlsxwriter 1.1
ratio "xlwt / ours (write .xls)" xlwt ours-write-xls 1
awk -v m="${MIB[ours-read-xlsx]:-0}" -v s="$shared" 'BEGIN {
    lim = 64 + s / 1048576; printf "  %-44s %6d MiB (target < %.1f MiB: 64 + shared strings) %s\n",
    "ours peak memory reading .xlsx", m, lim, (m < lim ? "ok" : "ABOVE TARGET") }'
printf '  %-44s %6d MiB at 10k rows, %d MiB at %d rows (constant memory)\n' "ours peak memory writing .xlsx" \
    "${MIB[ours-write-xlsx-10k]:-0}" "${MIB[ours-write-xlsx]:-0}" "$XLSX_ROWS"
