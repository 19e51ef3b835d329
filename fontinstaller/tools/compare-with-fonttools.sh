#!/usr/bin/env bash
# Compares the font reader with fontTools on every .ttf file of the machine's font packages.
# Usage: compare-with-fonttools.sh FONT_NAMES_PROGRAM
set -euo pipefail
here=$(dirname "$0")
mapfile -d '' fonts < <(find /usr/share/fonts -iname '*.ttf' -type f -print0 | sort -z)
if ((${#fonts[@]} == 0)); then
    echo "no .ttf files under /usr/share/fonts" >&2
    exit 1
fi
diff <("$1" "${fonts[@]}") <(/usr/bin/python3 "$here/fonttools_names.py" "${fonts[@]}")
echo "${#fonts[@]} fonts agree"
