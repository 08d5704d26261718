#!/usr/bin/env bash
# Creates the demo ERP database on first use and opens the quota screen through cota-host.
#   host/demo.sh [--postgres] [--size N] [cota-host options...]
# Called by ./run demo after the build. Without a display the screens are rendered on Qt's
# offscreen platform into PNG files under var/snapshots and their rows are printed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${COTA_BUILD_DIR:-$ROOT/build}
VAR=$ROOT/var
mkdir -p "$VAR"

backend=sqlite; size=1; extra=()
while [ $# -gt 0 ]; do
    case "$1" in
    --postgres) backend=postgres ;;
    --size) size=$2; shift ;;
    *) extra+=("$1") ;;
    esac
    shift
done

as_postgres() {
    if [ "$(id -un)" = postgres ]; then "$@"; elif [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else sudo -u postgres "$@"; fi
}

if [ "$backend" = sqlite ]; then
    db="$VAR/demo-sqlite"
    if [ ! -f "$db/erp.db" ]; then
        echo "demo: creating the demo ERP database in $db"
        rm -rf "$db"; mkdir -p "$db"
        "$BUILD/erpdb/erpdb" create --sqlite "$db" --size "$size"
    fi
    target=(--sqlite "$db")
else
    pg="$VAR/pg"
    if [ ! -d "$pg/data" ]; then
        echo "demo: creating a private PostgreSQL cluster in $pg"
        mkdir -p "$pg"; chmod 755 "$VAR" "$pg"
        [ "$(id -u)" = 0 ] && chown postgres: "$pg"
        as_postgres /usr/lib/postgresql/15/bin/initdb -D "$pg/data" -U postgres -A trust -E UTF8 \
            --locale=C.UTF-8 >"$pg/initdb.log"
    fi
    as_postgres /usr/lib/postgresql/15/bin/pg_ctl -D "$pg/data" -l "$pg/server.log" -w \
        -o "-c listen_addresses='' -c unix_socket_directories='$pg'" start >/dev/null
    trap 'as_postgres /usr/lib/postgresql/15/bin/pg_ctl -D "$pg/data" -m fast stop >/dev/null' EXIT
    conninfo="host=$pg port=5432 user=postgres dbname=cota_demo"
    if ! psql "host=$pg user=postgres dbname=postgres" -tAc "SELECT 1 FROM pg_database WHERE datname='cota_demo'" | grep -q 1; then
        echo "demo: creating the demo ERP database cota_demo"
        psql "host=$pg user=postgres dbname=postgres" -qc "CREATE DATABASE cota_demo"
        "$BUILD/erpdb/erpdb" create --postgres "$conninfo" --size "$size"
    fi
    target=(--postgres "$conninfo")
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$BUILD/host/cota-host" "${target[@]}" "${extra[@]}"
fi
echo "demo: no display found; rendering the screens offscreen into $VAR/snapshots instead"
rm -rf "$VAR/snapshots"
QT_QPA_PLATFORM=offscreen "$BUILD/host/cota-host" "${target[@]}" --snapshot "$VAR/snapshots" "${extra[@]}"
