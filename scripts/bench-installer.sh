#!/usr/bin/env bash
# Times fontinstaller end to end: N distinct fonts (default 314, made from the machine's .ttf files by
# renaming them) beside `cp` plus `fc-cache` of the same files, and 10 fonts into a registry and win.ini
# that already hold 3,000 entries beside 10 into empty ones. The best of ROUNDS runs counts.
# Usage: scripts/bench-installer.sh [FONTS] [ROUNDS]   (FONTINSTALLER=PATH measures another build)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-314}
rounds=${2:-5}
if [[ -z ${FONTINSTALLER:-} ]]; then
    bash scripts/install-deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release --target fontinstaller >/dev/null
fi
program=${FONTINSTALLER:-build/release/program/fontinstaller}
program=$(realpath "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Distinct fonts: the machine's .ttf files, each copy with " B<n>" after its Windows family and full names.
mkdir -p "$work/fonts"
find /usr/share/fonts -iname '*.ttf' -type f -print0 | sort -z >"$work/sources"
python3 - "$work/fonts" "$count" "$work/sources" <<'PY'
import struct, sys
folder, count = sys.argv[1], int(sys.argv[2])
with open(sys.argv[3], 'rb') as f:
    sources = [p for p in f.read().decode().split('\0') if p]

def renamed(data, suffix):
    tables = struct.unpack_from('>H', data, 4)[0]
    for i in range(tables):
        at = 12 + 16 * i
        if data[at:at + 4] != b'name':
            continue
        offset, length = struct.unpack_from('>II', data, at + 8)
        name = data[offset:offset + length]
        _, records, storage = struct.unpack_from('>HHH', name, 0)
        out_records, out_storage = [], b''
        for r in range(records):
            pid, eid, lid, nid, size, where = struct.unpack_from('>HHHHHH', name, 6 + 12 * r)
            text = name[storage + where:storage + where + size]
            if pid == 3 and nid in (1, 4, 6):
                text += suffix.encode('utf-16-be')
            out_records.append(struct.pack('>HHHHHH', pid, eid, lid, nid, len(text), len(out_storage)))
            out_storage += text
        table = struct.pack('>HHH', 0, records, 6 + 12 * records) + b''.join(out_records) + out_storage
        data = bytearray(data)
        new_offset = (len(data) + 3) & ~3
        data += b'\0' * (new_offset - len(data)) + table
        struct.pack_into('>II', data, at + 8, new_offset, len(table))
        return bytes(data)
    return data

for n in range(count):
    source = sources[n % len(sources)]
    with open(source, 'rb') as f:
        data = f.read()
    with open(f'{folder}/font{n:04d}.ttf', 'wb') as f:
        f.write(renamed(data, f' B{n}'))
PY
cat "$work"/fonts/* >/dev/null

now() { date +%s%N; }
# Runs "$@" ROUNDS times after the setup command $1; prints the best time in seconds.
best() {
    local setup=$1 best_ns=""
    shift
    for _ in $(seq "$rounds"); do
        eval "$setup"
        local start end
        start=$(now)
        "$@" >/dev/null 2>&1 || true
        end=$(now)
        local took=$((end - start))
        if [[ -z $best_ns || $took -lt $best_ns ]]; then best_ns=$took; fi
    done
    awk -v ns="$best_ns" 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

fresh_home() { rm -rf "$work/home" && mkdir -p "$work/home"; }
installer() { (cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
    -u XDG_CACHE_HOME HOME="$work/home" "$program"); }
copy_and_cache() {
    mkdir -p "$work/home/.local/share/fonts" && cp "$work"/fonts/*.ttf "$work/home/.local/share/fonts/" &&
        HOME="$work/home" fc-cache "$work/home/.local/share/fonts"
}

installed=$(best fresh_home installer "$work/fonts")
copied=$(best fresh_home copy_and_cache)
echo "$count fonts: fontinstaller ${installed}s, cp + fc-cache ${copied}s," \
    "ratio $(awk -v a="$installed" -v b="$copied" 'BEGIN { printf "%.2f", a / b }')"

# 10 fonts into empty files, and into files that already hold 3,000 fonts and 3,000 substitutes.
mkdir -p "$work/ten" && cp "$work"/fonts/font000[0-9].ttf "$work/ten/"
full_home() {
    fresh_home
    local config="$work/home/.config/fontinstaller"
    mkdir -p "$config"
    {
        printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n'
        for i in $(seq 3000); do printf '"Filler %d (TrueType)"="Filler%d.ttf"\n' "$i" "$i"; done
    } >"$config/HKEY_LOCAL_MACHINE.reg"
    {
        printf '[FontSubstitutes]\n'
        for i in $(seq 3000); do printf 'Filler %d CE,238=Filler %d,238\n' "$i" "$i"; done
    } >"$config/win.ini"
}
empty=$(best fresh_home installer "$work/ten")
full=$(best full_home installer "$work/ten")
echo "10 fonts: into empty files ${empty}s, beside 3,000 entries ${full}s," \
    "ratio $(awk -v a="$full" -v b="$empty" 'BEGIN { printf "%.2f", a / b }')"
