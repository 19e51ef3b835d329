#!/usr/bin/env bash
# fontinstaller.exe end to end under Wine, in a copy of the Wine prefix that $WINEPREFIX names (with a
# wineserver of its own), its message boxes answered on the X display that $DISPLAY names.
# Usage: FontInstallerWineE2E.sh FONTINSTALLER_EXE
#
# Wine loads every font of C:\windows\Fonts when its server starts and fixes a face at its first use, so
# nothing here asks Wine which fonts it knows: the checks read the registry with "wine reg", the fonts
# folder and win.ini, and compare them with what they held before each run.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/wine-prefix.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[[ $# -eq 1 && -f $1 ]] || fail "usage: $0 FONTINSTALLER_EXE"
installer=$(realpath "$1")
[[ -n ${WINEPREFIX:-} && -f $WINEPREFIX/system.reg ]] || fail "WINEPREFIX names no Wine prefix: '${WINEPREFIX:-}'"
[[ -n ${DISPLAY:-} ]] || fail "DISPLAY names no X display for the message boxes"
command -v xdotool >/dev/null || fail "xdotool is missing"
python=/usr/bin/python3 # Debian's, with fontTools
"$python" -c 'import fontTools' 2>/dev/null || fail "$python has no fontTools (python3-fonttools)"

work=$(mktemp -d "${TMPDIR:-/tmp}/fontinstaller-wine.XXXXXX")
running=""
own_server=""
cleanup() {
    if [[ -n $running ]]; then
        kill "$running" 2>/dev/null || true
    fi
    if [[ -n $own_server ]]; then
        WINEPREFIX=$own_server wineserver -k 2>/dev/null || true
        WINEPREFIX=$own_server timeout 20 wineserver -w 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The copy gets a wineserver of its own (the server belongs to the prefix folder); the given prefix is
# only read.
cp -a "$WINEPREFIX" "$work/prefix"
use_wine_prefix "$work/prefix"
own_server=$WINEPREFIX
start_wine_server >/dev/null 2>&1

shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
fonts_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'

# The data of a text value, or nothing when there is no such value.
registry_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^    $(sed 's/[][\.*^$/]/\\&/g' <<<"$2")    REG_[A-Z_]*SZ    //p"
}

# The "key=value" lines of win.ini's FontSubstitutes section that name our test families.
substitutes() {
    [[ -f $win_ini ]] || return 0
    tr -d '\r' <"$win_ini" | awk '/^\[/ { inside = tolower($0) == "[fontsubstitutes]"; next }
                                  inside && /^Lumeno Wine/' | sort
}

fonts_folder=$(registry_value "$shell_folders" Fonts)
[[ -n $fonts_folder ]] || fail "the prefix has no Fonts value in $shell_folders"
fonts_dir=$(wine winepath -u "$fonts_folder" 2>/dev/null | tr -d '\r')
win_ini=$(wine winepath -u 'C:\windows\win.ini' 2>/dev/null | tr -d '\r')
[[ -d $fonts_dir ]] || fail "the fonts folder $fonts_folder ($fonts_dir) is missing"

# Small valid TrueType fonts: a family, a full name that differs from it, and code page range 1.
make_font() {
    "$python" - "$@" <<'EOF'
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

path, family, style, full, range1 = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5], 0)
pen = TTGlyphPen(None)
pen.moveTo((100, 0)); pen.lineTo((100, 700)); pen.lineTo((500, 700)); pen.lineTo((500, 0)); pen.closePath()
box = pen.glyph()
builder = FontBuilder(1000, isTTF=True)
builder.setupGlyphOrder([".notdef", "A"])
builder.setupCharacterMap({0x41: "A"})
builder.setupGlyf({".notdef": box, "A": box})
builder.setupHorizontalMetrics({".notdef": (600, 100), "A": (600, 100)})
builder.setupHorizontalHeader(ascent=800, descent=-200)
builder.setupNameTable({"familyName": family, "styleName": style, "fullName": full,
                        "psName": full.replace(" ", "")})
builder.setupOS2(version=3, ulCodePageRange1=range1, ulCodePageRange2=0)
builder.setupPost()
builder.save(path)
EOF
}

mkdir -p "$work/fonts" "$work/again" "$work/empty"
make_font "$work/fonts/lwsans.ttf" "Lumeno Wine Sans" Book "Lumeno Wine Sans Book" 0x06      # CE, Cyrillic
make_font "$work/fonts/LWSERIF.TTF" "Lumeno Wine Serif" Bold "Lumeno Wine Serif Bold" 0x90 # Turkish, Baltic
# Matches "*.ttf" only through its 8.3 name: no font, and no message about it.
echo "not a font" >"$work/fonts/notes.ttfx"

# Runs the installer in a folder and answers each message box with Return. Sets `boxes` to one
# "title: text" line per box, in order (texts as Wine's msgbox trace quotes them), and `status`.
run_installer() {
    local folder=$1 log=$work/run.log
    (cd "$folder" && WINEDEBUG=-all,trace+msgbox exec wine "$installer") >"$log" 2>&1 &
    running=$!
    local deadline=$((SECONDS + 120)) titles=() answered=" "
    while kill -0 "$running" 2>/dev/null; do
        if ((SECONDS > deadline)); then
            fail "the installer in $folder did not end within 120 s; boxes answered: ${titles[*]:-none}"
        fi
        local id
        for id in $(xdotool search --onlyvisible --name 'Font|font' 2>/dev/null); do
            if [[ $answered != *" $id "* ]]; then
                titles+=("$(xdotool getwindowname "$id")")
                answered+="$id "
            fi
            timeout 5 xdotool windowactivate --sync "$id" key Return 2>/dev/null || true
        done
        sleep 0.2
    done
    status=0
    wait "$running" || status=$?
    running=""
    local texts
    mapfile -t texts < <(sed -n 's/^.*trace:msgbox:MSGBOX_OnInit L"\(.*\)"\r\{0,1\}$/\1/p' "$log")
    ((${#texts[@]} == ${#titles[@]})) ||
        fail "in $folder, ${#titles[@]} boxes were answered (${titles[*]:-none}) but ${#texts[@]} shown:
$(cat "$log")"
    boxes=""
    local i
    for i in "${!titles[@]}"; do
        boxes+="${titles[$i]}: ${texts[$i]}"$'\n'
    done
}

expect_equal() { # what, expected, actual
    [[ $2 == "$3" ]] || fail "$1: expected
$2
but found
$3"
}

installed_message='Glyphwick font Installer: Fonts are now installed.\r\nFor more fonts see https://software.sil.org/fonts/'

# Nothing of ours is there before.
expect_equal "registry value before" "" "$(registry_value "$fonts_key" "Lumeno Wine Sans Book (TrueType)")"
expect_equal "substitutes before" "" "$(substitutes)"

echo "== two fonts and a file that is not one"
run_installer "$work/fonts"
expect_equal "exit code" 255 "$status"
expect_equal "messages" "$installed_message" "${boxes%$'\n'}"
cmp "$work/fonts/lwsans.ttf" "$fonts_dir/lwsans.ttf" || fail "lwsans.ttf is not in $fonts_dir as it was"
cmp "$work/fonts/LWSERIF.TTF" "$fonts_dir/LWSERIF.TTF" || fail "LWSERIF.TTF is not in $fonts_dir as it was"
[[ ! -e $fonts_dir/notes.ttfx ]] || fail "notes.ttfx was copied"
# The value's name comes from the full name, its data is the bare file name.
expect_equal "sans value" lwsans.ttf "$(registry_value "$fonts_key" "Lumeno Wine Sans Book (TrueType)")"
expect_equal "serif value" LWSERIF.TTF "$(registry_value "$fonts_key" "Lumeno Wine Serif Bold (TrueType)")"
expect_equal "substitutes" "Lumeno Wine Sans CE,238=Lumeno Wine Sans,238
Lumeno Wine Sans Cyr,204=Lumeno Wine Sans,204
Lumeno Wine Serif Baltic,186=Lumeno Wine Serif,186
Lumeno Wine Serif Tur,162=Lumeno Wine Serif,162" "$(substitutes)"

echo "== fontinst.inf removes the serif; the sans is installed again over its own file"
cp "$work/fonts/lwsans.ttf" "$work/again/"
printf '[opt.fonts.removebyname]\r\nLumeno Wine Serif Bold=\r\nNot Installed=1\r\n' >"$work/again/fontinst.inf"
run_installer "$work/again"
expect_equal "exit code" 255 "$status"
expect_equal "messages" "$installed_message" "${boxes%$'\n'}"
[[ ! -e $fonts_dir/LWSERIF.TTF ]] || fail "LWSERIF.TTF was not deleted"
expect_equal "serif value" "" "$(registry_value "$fonts_key" "Lumeno Wine Serif Bold (TrueType)")"
expect_equal "sans value" lwsans.ttf "$(registry_value "$fonts_key" "Lumeno Wine Sans Book (TrueType)")"
[[ -f $fonts_dir/lwsans.ttf ]] || fail "lwsans.ttf is gone"

echo "== no fonts"
run_installer "$work/empty"
expect_equal "exit code" 255 "$status"
expect_equal "messages" 'Glyphwick Font Installer: No fonts found. \nPlease place font files along with Font Installer (in the same directory).' "${boxes%$'\n'}"

echo "== no fonts folder among the user's shell folders"
wine reg delete "$shell_folders" /v Fonts /f >/dev/null 2>&1
run_installer "$work/fonts"
expect_equal "exit code" 255 "$status"
expect_equal "messages" 'Font Installer: Unable to get fonts folder.' "${boxes%$'\n'}"
[[ ! -e $fonts_dir/LWSERIF.TTF ]] || fail "LWSERIF.TTF was installed without a fonts folder"

echo "PASS"
