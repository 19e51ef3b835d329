#!/usr/bin/env bash
# Runs one Windows test program under Wine in the Wine prefix PREFIX; the windows-x64 preset's emulator. Now
# and then, on a loaded machine, a Wine process dies before the program prints its first line (no output,
# nonzero status). Only such a start is tried again, twice at most, and said so on stderr; whatever the
# program itself printed stands as it is.
# Usage: wine-test.sh PREFIX PROGRAM [ARGUMENTS...]
set -uo pipefail
source "$(dirname "$0")/lib/wine-prefix.sh"
use_wine_prefix "$1"
shift

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
    wine "$@" >"$out" 2>"$err"
    status=$?
    if [[ $status -eq 0 || -s $out || -s $err ]]; then
        break
    fi
    echo "wine-test: $1 ended with status $status before printing anything (start $attempt of 3)" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
