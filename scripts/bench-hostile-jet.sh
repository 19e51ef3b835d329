#!/usr/bin/env bash
# Times lumeno-signs on damaged and hostile database files: the ones the reader's tests make (kept through
# LUMENO_JET_HOSTILE_FILES, sparse sizes included), the fuzz corpus and the Access-made fixtures. Every
# command runs on every file; prints the worst time and peak memory per file and over all, and fails
# when a run is killed by a signal or outlasts its 10 s limit.
# Usage: scripts/bench-hostile-jet.sh [BUILD_DIR]   (default build/release, configured with tests)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

cmake --build "$build" --target lumeno-signs lumeno_platform_jet_reader_test >/dev/null
signs=$build/program/lumeno-signs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"

LUMENO_JET_HOSTILE_FILES=$work/files "$build/platform/jet/lumeno_platform_jet_reader_test" \
    --gtest_filter='*Damage*:*Hostile*:WrittenFiles.Overflow*' >/dev/null
cp platform/jet/fuzz/corpus/* platform/jet/testdata/*.mdb "$work/files/"
# The fixtures' password; files without one accept any.
printf 'password\n' >"$work/password"

worst_time=0 worst_kb=0 runs=0 failures=0 faults=0
printf '%-82s %8s %8s  %s\n' file "worst s" "peak KB" "exit statuses (tables export export-file export-table check show)"
for file in "$work"/files/*; do
    table=$("$signs" --password-file "$work/password" tables "$file" 2>/dev/null | head -n 1 || true)
    commands=(
        "tables $file"
        "export $file"
        "export $file $work/out.tsv"
        "export --table ${table:-FLASHSIGN} $file"
        "check $file"
        "show --date 2026-12-13 --db $file")
    file_time=0 file_kb=0 statuses=()
    for command in "${commands[@]}"; do
        status=0
        start=$EPOCHREALTIME
        # shellcheck disable=SC2086 # the command's words are split on purpose
        /usr/bin/time -o "$work/time" -f '%M' timeout 10 "$signs" --password-file "$work/password" \
            $command >/dev/null 2>"$work/stderr" || status=$?
        seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }')
        kb=$(tail -n 1 "$work/time")
        statuses+=("$status")
        runs=$((runs + 1))
        [ "$status" -ne 0 ] && failures=$((failures + 1))
        if [ "$status" -gt 2 ]; then
            faults=$((faults + 1))
            echo "  killed or timed out ($status): lumeno-signs $command" >&2
        fi
        if awk -v a="$seconds" -v b="$file_time" 'BEGIN { exit !(a > b) }'; then file_time=$seconds; fi
        [ "$kb" -gt "$file_kb" ] && file_kb=$kb
    done
    printf '%-82s %8s %8s  %s\n' "$(basename "$file")" "$file_time" "$file_kb" "${statuses[*]}"
    if awk -v a="$file_time" -v b="$worst_time" 'BEGIN { exit !(a > b) }'; then worst_time=$file_time; fi
    [ "$file_kb" -gt "$worst_kb" ] && worst_kb=$file_kb
done
echo "$runs runs, $failures ended with a failure message; worst time ${worst_time} s, worst peak ${worst_kb} KB"
[ "$faults" -eq 0 ]
