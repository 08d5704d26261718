#!/usr/bin/env bash
# Refreshes the .ts files from the sources: one file per layer and language (Spanish, English),
# Portuguese being the source language. New texts come in unfinished; translate them with Qt
# Linguist (linguist translations/quota_es.ts) before committing. The build compiles the .ts
# files into the services library (src/services/CMakeLists.txt); cota takes those of cli, quota,
# search, db, erpdb and sheets (cli/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
for layer in services widgets printing forms search quota reports; do
    "$LUPDATE" -silent -locations none -no-obsolete -source-language pt_BR "src/$layer" \
        -ts "translations/${layer}_es.ts" "translations/${layer}_en.ts"
done
# the database layer and the SQLite ERP runtime, whose messages reach the screens and cota
"$LUPDATE" -silent -locations none -no-obsolete -source-language pt_BR src/db \
    -ts translations/db_es.ts translations/db_en.ts
"$LUPDATE" -silent -locations none -no-obsolete -source-language pt_BR erpdb/sqlite_runtime.cpp \
    -ts translations/erpdb_es.ts translations/erpdb_en.ts
# the workbook layer, whose messages reach the screens and cota
"$LUPDATE" -silent -locations none -no-obsolete -source-language pt_BR src/sheets \
    -ts translations/sheets_es.ts translations/sheets_en.ts
# the host's first contact with the database (host/CMakeLists.txt)
"$LUPDATE" -silent -locations none -no-obsolete -source-language pt_BR host \
    -ts translations/host_es.ts translations/host_en.ts
# the command line (cota), which builds its own translations in (cli/CMakeLists.txt)
"$LUPDATE" -silent -locations none -no-obsolete -source-language pt_BR cli \
    -ts translations/cli_es.ts translations/cli_en.ts
