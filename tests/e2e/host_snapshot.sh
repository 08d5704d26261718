#!/bin/sh
# host_snapshot.sh ERPDB COTA_HOST: creates the demo database in a scratch folder, runs the
# host's snapshot twice (the accounting failure repeats: nothing is posted) and checks the PDFs.
set -eu
erpdb=$1; host=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$erpdb" create --sqlite "$dir/db" --size 1 >/dev/null
for run in 1 2; do
    rm -rf "$dir/snap"
    "$host" --sqlite "$dir/db" --snapshot "$dir/snap" >"$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; fail "cota-host"; }
    for f in Listagem.pdf Inconsistencias.pdf F_ProcessarContabilizacaoInconsistencia.png; do
        [ -s "$dir/snap/$f" ] || { cat "$dir/out.txt"; fail "run $run: $f not written"; }
    done
    listing=$(pdftotext -layout "$dir/snap/Listagem.pdf" -)
    echo "$listing" | grep -q "Listagem Cota Estoque Comercial" || fail "listing title"
    echo "$listing" | grep -Eq "Código +Data +Dia da Semana +Campanha" || fail "listing columns"
    echo "$listing" | grep -Eq "Página: +1" || fail "listing page number"
    report=$(pdftotext -layout "$dir/snap/Inconsistencias.pdf" -)
    echo "$report" | grep -q "Relação Inconsistências Contabilização" || fail "report title"
    echo "$report" | grep -q "Lançamento sem equilíbrio" || fail "report rows"
    echo "$report" | grep -q "fechamento do período" || fail "the long history is printed whole"
    pdfinfo "$dir/snap/Inconsistencias.pdf" | grep -q "A4" || fail "report page size"
done
echo "ok"
