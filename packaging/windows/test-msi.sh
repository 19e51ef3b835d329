#!/usr/bin/env bash
# Installs, upgrades and uninstalls lumeno's MSI silently under Wine, each case in a fresh Wine prefix, and
# checks what each leaves on the machine. The older version for the upgrade is built here, with wixl, from a
# copy of the program folder whose password file is marked, so that the upgrade shows it replaced the files.
# Usage: test-msi.sh MSI ARCH VERSION FOLDER ICON PROBE -- WIXL ARGUMENTS...
#   FOLDER is where the msi target ran wixl (holding msi-stage), ICON the icon the MSI should carry, PROBE
#   the Wine end-to-end tests' SignWindowProbe.exe, and WIXL ARGUMENTS the msi target's wixl command
#   without its stage, version and output.
# The case that starts lumeno.exe needs an X display (DISPLAY), chattr +i and a Wine that starts the
# architecture's programs; without them it is skipped.
set -euo pipefail
msi=$(realpath "$1") arch=$2 version=$3 folder=$4 icon=$5 probe=$6
shift 7
wixl_command=("$@")
here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/lib/wine-prefix.sh"

work=$(mktemp -d)
locked=
cleanup() {
    # Undone first, or nothing could remove the prefix.
    [[ -n $locked ]] && chattr -i "$locked"
    for prefix in "$work"/prefix-*; do
        [[ -d $prefix ]] && WINEPREFIX=$prefix wineserver --kill 2>/dev/null || true
    done
    rm -rf "$work" "$folder/msi-older-stage"
}
trap cleanup EXIT

# A command that stops the script says which.
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND" >&2' ERR

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

if [[ $arch == x64 ]]; then
    program_files='C:\Program Files' registry_view=
else
    program_files='C:\Program Files (x86)' registry_view='\Wow6432Node'
fi
install_dir="$program_files\\lumeno"
run_key="HKLM\\Software$registry_view\\Microsoft\\Windows\\CurrentVersion\\Run"
program_files_files=(lumeno.exe lumeno-signs.exe fontinstaller.exe lumeno.password Database/Velmora.mdb)

fresh_prefix() {
    use_wine_prefix "$work/prefix-$1"
    make_wine_prefix >/dev/null
    # On a loaded machine a Wine process now and then dies before printing anything: asked again.
    local windows_app_data=
    for _ in 1 2 3; do
        windows_app_data=$(wine cmd /c echo %APPDATA% | tr -d '\r') && [[ -n $windows_app_data ]] && break
    done
    app_data=$(winepath -u "$windows_app_data")
    start_menu="$app_data/Microsoft/Windows/Start Menu/Programs"
}

# msiexec ARGUMENTS..., timed into `seconds`; its status.
msiexec_timed() {
    local start status=0
    start=$(date +%s.%N)
    wine msiexec "$@" || status=$?
    seconds=$(awk -v start="$start" -v end="$(date +%s.%N)" 'BEGIN { printf "%.1f", end - start }')
    return "$status"
}

# The value NAME under KEY, or nothing.
registry_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# The Apps entries named lumeno, one "version publisher" line each, from both registry views.
apps_entries() {
    local view
    for view in '' '\Wow6432Node'; do
        wine reg query "HKLM\\Software$view\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null |
            tr -d '\r' | awk '
                /^HKEY/ { if (name == "lumeno") print version, publisher; name = version = publisher = "" }
                $1 == "DisplayName" { name = $3 }
                $1 == "DisplayVersion" { version = $3 }
                $1 == "Publisher" { publisher = $3 }
                END { if (name == "lumeno") print version, publisher }'
    done
}

# Every installed file equals the one in the program folder FOLDER.
check_files_from() {
    local unix_dir file
    unix_dir=$(winepath -u "$install_dir")
    for file in "${program_files_files[@]}"; do
        cmp -s "$1/$file" "$unix_dir/$file" || fail "$file is not $1's"
    done
}

# The shortcut's target and working folder, as the .lnk holds them.
shortcut_fields() {
    python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 20)[0]
at = 76
if flags & 0x1:  # the target as an item list
    at += 2 + struct.unpack_from("<H", data, at)[0]
target = ""
if flags & 0x2:  # the target as a path
    base = at + struct.unpack_from("<I", data, at + 16)[0]
    target = data[base:data.index(b"\0", base)].decode("latin-1")
    at += struct.unpack_from("<I", data, at)[0]
strings = {}
for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "workdir")):
    if flags & bit:
        count = struct.unpack_from("<H", data, at)[0]
        size = count * 2 if flags & 0x80 else count
        strings[name] = data[at + 2:at + 2 + size].decode("utf-16-le" if flags & 0x80 else "latin-1").rstrip("\0")
        at += 2 + size
print(target)
print(strings.get("workdir", ""))
EOF
}

echo "== $(basename "$msi") in the MSI: the Apps entry's icon"
[[ $(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ARPPRODUCTICON\t//p') == lumeno.ico ]] ||
    fail "ARPPRODUCTICON is not lumeno.ico"
msiinfo extract "$msi" Icon.lumeno.ico | cmp -s - "$icon" || fail "the MSI's icon is not lumeno.exe's"

echo "== silent install, then uninstall"
fresh_prefix install
user_ini="$app_data/lumeno/lumeno.ini"
mkdir -p "$(dirname "$user_ini")"
printf 'a user setting\r\n' >"$user_ini"
(cd "$work/prefix-install/drive_c" && find . | sort) >"$work/before"
msiexec_timed /i "$msi" /qn || fail "msiexec /i ended with $?"
echo "installed in $seconds s"
check_files_from "$folder/msi-stage"
[[ $(registry_value "$run_key" lumeno) == "\"$install_dir\\lumeno.exe\"" ]] ||
    fail "the Run value is '$(registry_value "$run_key" lumeno)'"
[[ $(apps_entries) == "$version lumeno" ]] || fail "the Apps entries: $(apps_entries)"
# Wine puts a per-machine shortcut in the installing user's Start menu.
if [[ -f "$start_menu/lumeno.lnk" ]]; then
    [[ $(shortcut_fields "$start_menu/lumeno.lnk") == "$install_dir\\lumeno.exe"$'\n'"$install_dir\\" ]] ||
        fail "the shortcut: $(shortcut_fields "$start_menu/lumeno.lnk")"
else
    fail "no lumeno.lnk in the Start menu"
fi

echo "== lumeno.exe started as the Run value says, with its program folder read-only"
# As at a login: started from another folder. Under Program Files, which Wine lets root write, the folder
# is made read-only as Windows keeps it, so the settings go to the user's %APPDATA%.
run_command=$(registry_value "$run_key" lumeno)
program=${run_command#\"}
program=${program%\"}
unix_install_dir=$(winepath -u "$install_dir")
# Without arguments the probe ends with status 2, when Wine can start it at all (no wine32, no x86).
probe_status=0
wine "$probe" >/dev/null 2>&1 || probe_status=$?
if [[ -z ${DISPLAY:-} ]]; then
    echo "SKIPPED: no DISPLAY to show the sign on"
elif [[ $probe_status != 2 ]]; then
    echo "SKIPPED: this Wine starts no $arch programs"
elif ! chattr +i "$unix_install_dir"; then
    echo "SKIPPED: chattr +i is not permitted here"
else
    locked=$unix_install_dir
    # A file lumeno cannot use: it writes its defaults in its place at once, and keeps it as lumeno.ini.bak.
    printf 'damaged\r\n' >"$user_ini"
    (cd "$work" && exec wine "$program") >/dev/null 2>&1 &
    sign=$!
    shown=
    for _ in $(seq 40); do
        if wine "$probe" "$program" >/dev/null 2>&1; then
            shown=yes
            break
        fi
        sleep 0.5
    done
    [[ -n $shown ]] || fail "no sign appeared"
    kill "$sign" 2>/dev/null || fail "lumeno.exe ended before the sign was seen"
    wait "$sign" || true
    [[ $(head -n1 "$user_ini") == "$install_dir\Database\Velmora.mdb"$'\r' && $(wc -l <"$user_ini") == 203 ]] ||
        fail "no defaults saved in %APPDATA%\\lumeno\\lumeno.ini: $(head -n1 "$user_ini")"
    [[ $(cat "$user_ini.bak") == $'damaged\r' ]] || fail "the unusable lumeno.ini was not kept"
    [[ ! -e $unix_install_dir/lumeno.ini ]] || fail "lumeno.ini saved in the program folder"
    chattr -i "$unix_install_dir"
    locked=
fi

cp "$user_ini" "$work/user.ini"
msiexec_timed /x "$msi" /qn || fail "msiexec /x ended with $?"
echo "uninstalled in $seconds s"
(cd "$work/prefix-install/drive_c" && find . | sort) >"$work/after"
# Wine makes the installer's cache folder, which Windows always has, at the first install; each user's
# settings stay.
left=$(comm -13 "$work/before" "$work/after" | grep -vx -e './windows/Installer' -e './users/[^/]*/AppData/Roaming/lumeno/.*' || true)
echo "left behind: ${left:-nothing}"
[[ -z $left ]] || fail "files left behind"
[[ -z $(registry_value "$run_key" lumeno) ]] || fail "the Run value stays"
[[ -z $(apps_entries) ]] || fail "the Apps entry stays"
cmp -s "$user_ini" "$work/user.ini" || fail "the uninstall changed the user's lumeno.ini"

echo "== silent install without start at login (INSTALLLEVEL=1)"
wine msiexec /i "$msi" /qn INSTALLLEVEL=1 || fail "msiexec /i INSTALLLEVEL=1 ended with $?"
check_files_from "$folder/msi-stage"
[[ -z $(registry_value "$run_key" lumeno) ]] || fail "INSTALLLEVEL=1 wrote the Run value"
wine msiexec /x "$msi" /qn || fail "msiexec /x ended with $?"

echo "== upgrade from an older version"
IFS=. read -r major minor patch <<<"$version"
if ((patch > 0)); then
    older=$major.$minor.$((patch - 1))
elif ((minor > 0)); then
    older=$major.$((minor - 1)).0
else
    older=$((major - 1)).0.0
fi
rm -rf "$folder/msi-older-stage"
cp -r "$folder/msi-stage" "$folder/msi-older-stage"
echo older >"$folder/msi-older-stage/lumeno.password"
# wixl takes the program folder by a relative path only.
(cd "$folder" && "${wixl_command[@]}" -D Stage=msi-older-stage -D Version="$older" -o "$work/older.msi")
fresh_prefix upgrade
mkdir -p "$(dirname "$user_ini")"
printf 'a user setting\r\n' >"$user_ini"
wine msiexec /i "$work/older.msi" /qn || fail "installing $older ended with $?"
check_files_from "$folder/msi-older-stage"
msiexec_timed /i "$msi" /qn || fail "upgrading to $version ended with $?"
echo "upgraded in $seconds s"
check_files_from "$folder/msi-stage"
[[ $(apps_entries) == "$version lumeno" ]] || fail "after the upgrade, the Apps entries: $(apps_entries)"
[[ -n $(registry_value "$run_key" lumeno) ]] || fail "after the upgrade, no Run value"
[[ $(cat "$user_ini") == $'a user setting\r' ]] || fail "the upgrade changed the user's lumeno.ini"
# And never back down.
if wine msiexec /i "$work/older.msi" /qn; then
    fail "$older installed over $version"
fi
[[ $(apps_entries) == "$version lumeno" ]] || fail "after the refused downgrade, the Apps entries: $(apps_entries)"

if ((failures > 0)); then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "The MSI installs, upgrades and uninstalls as it should."
exit 0
