#!/bin/sh
# host_headless.sh ERPDB COTA_HOST: a snapshot over a database whose quota table is damaged
# never waits on a window: the error form's texts go to standard error and the run ends with
# status 1. A database that cannot be written is named as such before anything changes.
set -eu
erpdb=$1; host=$2
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$erpdb" create --sqlite "$dir/db" --size 1 >/dev/null
cp -r "$dir/db" "$dir/damaged"
# garbage over the pages after the schema's: the database opens, its rows cannot be read
python3 - "$dir/damaged/vargo_ven.db" <<'PY'
import os, sys
path = sys.argv[1]
with open(path, 'r+b') as f:
    for offset in range(8192, os.path.getsize(path), 3 * 4096):
        f.seek(offset + 100)
        f.write(b'\xff' * 1000)
PY
status=0
timeout 120 "$host" --sqlite "$dir/damaged" --snapshot "$dir/snap" >"$dir/out.txt" 2>"$dir/err.txt" \
    || status=$?
[ $status -ne 124 ] || fail "the snapshot waited (killed after 120 s)"
[ $status -eq 1 ] || { cat "$dir/err.txt"; fail "status $status, not 1"; }
grep -q "Mensagem: " "$dir/err.txt" || { cat "$dir/err.txt"; fail "the error form's text"; }
grep -q "danificado.*vargo_ven.db.*nada foi alterado" "$dir/err.txt" \
    || { cat "$dir/err.txt"; fail "the damaged file is named"; }

# read-only for the user that runs the host (root ignores file modes: run it as nobody)
cp -r "$dir/db" "$dir/readonly"
chmod 755 "$dir"; chmod 444 "$dir"/readonly/*; chmod 555 "$dir/readonly"
as_user=""
[ "$(id -u)" -ne 0 ] || as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
status=0
timeout 120 $as_user "$host" --sqlite "$dir/readonly" --snapshot "$dir/snap-ro" \
    >"$dir/out.txt" 2>"$dir/err.txt" || status=$?
[ $status -eq 1 ] || { cat "$dir/err.txt"; fail "read-only: status $status, not 1"; }
grep -q "O banco de dados em $dir/readonly não pode ser gravado" "$dir/err.txt" \
    || { cat "$dir/err.txt"; fail "read-only: the database is named"; }
grep -q "nada foi alterado" "$dir/err.txt" || fail "read-only: nothing changed is said"
echo "ok"
