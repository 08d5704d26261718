#!/bin/sh
# host_snapshot.sh ERPDB COTA_HOST [sqlite|postgres]: creates the demo database (a scratch folder,
# or a scratch database on the test run's PostgreSQL cluster, COTA_TEST_PG, dropped at the end),
# runs the host's snapshot twice (the accounting failure repeats: nothing is posted) and checks
# the PDFs. Without COTA_TEST_PG the PostgreSQL run is skipped (status 77).
set -eu
erpdb=$1; host=$2; backend=${3:-sqlite}
dir=$(mktemp -d)
pgdb=""
cleanup() {
    if [ -n "$pgdb" ]; then
        psql "$COTA_TEST_PG" -v ON_ERROR_STOP=1 -qc "DROP DATABASE IF EXISTS $pgdb WITH (FORCE)" \
            >/dev/null || echo "could not drop database $pgdb" >&2
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Runs the host's snapshot. In the sanitizer build, the leak checker itself may fail at exit
# when it cannot stop the process's threads ("LeakSanitizer has encountered a fatal error"):
# that is no finding, and the run is made once more. A leak found fails at once.
snapshot() {
    for attempt in 1 2; do
        rm -rf "$dir/snap"
        "$host" "$@" --snapshot "$dir/snap" >"$dir/out.txt" 2>&1 && return 0
        grep -q "LeakSanitizer has encountered a fatal error" "$dir/out.txt" || return 1
        cat "$dir/out.txt" >&2
        echo "the leak checker failed (not a leak found), attempt $attempt" >&2
    done
    return 1
}

case "$backend" in
sqlite)
    "$erpdb" create --sqlite "$dir/db" --size 1 >/dev/null
    set -- --sqlite "$dir/db"
    ;;
postgres)
    if [ -z "${COTA_TEST_PG:-}" ]; then
        echo "skipped: COTA_TEST_PG is not set"
        exit 77
    fi
    name="cota_snapshot_$$_$(date +%s%N)"
    psql "$COTA_TEST_PG" -v ON_ERROR_STOP=1 -qc "CREATE DATABASE $name" >/dev/null \
        || fail "could not create database $name"
    pgdb=$name
    "$erpdb" create --postgres "$COTA_TEST_PG dbname=$pgdb" --size 1 >/dev/null
    set -- --postgres "$COTA_TEST_PG dbname=$pgdb"
    ;;
*)
    fail "unknown backend $backend"
    ;;
esac

for run in 1 2; do
    snapshot "$@" || { cat "$dir/out.txt"; fail "run $run: cota-host"; }
    # the output holds what the host prints, no platform notes
    ! grep -Eq "propagateSizeHints|XDG_RUNTIME_DIR" "$dir/out.txt" || fail "run $run: a platform note in the output"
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
