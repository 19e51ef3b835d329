#!/usr/bin/env bash
# Time and peak memory of lumeno-signs export (to stdout and to a file) and check on a 100,000-row sign
# database, made by lumeno-signs create from generated text: rows like bench/jet's, memos long enough to
# live on long-value pages.
# Usage: scripts/bench-signs-export.sh [LUMENO-SIGNS] [ROWS]   (default: the release build's, 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build/release/program/lumeno-signs}
rows=${2:-100000}
if [[ ! -x $tool ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target lumeno-signs >/dev/null
fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf 'Bm4!kT7pQ2zR8xW1c\n' >"$folder/bench.password"
awk -v rows="$rows" 'BEGIN {
    print "Month\tDay\t4\t3"
    for (i = 0; i < rows; ++i) {
        printf "%d\t%d\tاليوم %d\tنص تجريبي طويل لآية اليوم رقم %d من السنة القبطية\n", 1 + i % 13, 1 + i % 30, i, i
    }
}' >"$folder/signs.tsv"
signs=("$tool" --password-file "$folder/bench.password")
"${signs[@]}" create "$folder/signs.mdb" "$folder/signs.tsv" >/dev/null
echo "database: $rows rows, $(stat -c %s "$folder/signs.mdb") bytes"

# The best of three runs: elapsed seconds and maximum resident set size (check exits 1 on these rows).
measure() {
    local name=$1
    shift
    for _ in 1 2 3; do
        /usr/bin/time -f "%e %M" -o "$folder/time" "$@" >/dev/null 2>/dev/null || true
        tail -n 1 "$folder/time"
    done | sort -n | head -n 1 | {
        read -r seconds kilobytes
        printf '%-18s %6s s %8s KB\n' "$name" "$seconds" "$kilobytes"
    }
}
measure "export to stdout" "${signs[@]}" export "$folder/signs.mdb"
echo old >"$folder/out.tsv"
measure "export to a file" "${signs[@]}" export "$folder/signs.mdb" "$folder/out.tsv"
cmp -s "$folder/out.tsv" <("${signs[@]}" export "$folder/signs.mdb") || echo "the file and stdout differ" >&2
measure "check" "${signs[@]}" check "$folder/signs.mdb"
