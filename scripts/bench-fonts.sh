#!/usr/bin/env bash
# Times reading the names and code page ranges of every .ttf under /usr/share/fonts: the installer's
# reader, a small FreeType program, fc-scan and fontTools. Installs a realistic set of fonts first.
# Usage: scripts/bench-fonts.sh [ROUNDS]   (default 5; the best round of each counts)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}

bash scripts/install-deps.sh
packages=(fonts-dejavu-core fonts-liberation2 fonts-noto-core fonts-freefont-ttf libfreetype-dev fontconfig)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
    source scripts/lib/apt-get.sh
    apt_get update
    apt_get install -y --no-install-recommends "${missing[@]}"
fi
cmake --preset release >/dev/null
cmake --build --preset release --target font_names freetype_names >/dev/null

mapfile -d '' fonts < <(find /usr/share/fonts -iname '*.ttf' -type f -print0 | sort -z)
count=${#fonts[@]}
cat "${fonts[@]}" >/dev/null # warm the file cache

# The best of several rounds, in seconds.
best() {
    local best_time=""
    for _ in $(seq "$rounds"); do
        local t
        t=$("$@")
        if [[ -z $best_time ]] || awk -v a="$t" -v b="$best_time" 'BEGIN { exit !(a < b) }'; then best_time=$t; fi
    done
    echo "$best_time"
}
seconds_of() { "$@" | awk '{ print $4 }'; }
whole_process() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) / 1e9 }'
}

reader=$(best seconds_of build/release/fontinstaller/font_names --time "${fonts[@]}")
freetype=$(best seconds_of build/release/bench/fonts/freetype_names "${fonts[@]}")
fcscan=$(best whole_process fc-scan --format '%{family}%{fullname}\n' "${fonts[@]}")
fonttools=$(best seconds_of /usr/bin/python3 bench/fonts/fonttools_time.py "${fonts[@]}")

echo "$count .ttf files, best of $rounds rounds"
printf '%-12s %10s %14s %10s\n' reader "total s" "per font us" "vs reader"
for row in "installer:$reader" "freetype:$freetype" "fc-scan:$fcscan" "fonttools:$fonttools"; do
    name=${row%%:*}
    t=${row#*:}
    awk -v n="$name" -v t="$t" -v c="$count" -v r="$reader" \
        'BEGIN { printf "%-12s %10.3f %14.1f %9.1fx\n", n, t, t / c * 1e6, t / r }'
done
