#!/bin/sh
# The plug-in exports exactly its three functions.
exports=$(nm -D --defined-only "$1" | awk '{print $3}' | sort | tr '\n' ' ')
expected="DBSync Ex_F_CotaEstoqueComercial LibExit "
if [ "$exports" != "$expected" ]; then
    echo "exported: $exports"
    echo "expected: $expected"
    exit 1
fi
