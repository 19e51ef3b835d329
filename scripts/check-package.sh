#!/usr/bin/env bash
# Builds the .deb in a configured build folder and checks it: desktop entries, AppStream metainfo,
# lintian (errors fail), the unpacked layout, and the unpacked programs run from where they lie.
# Usage: scripts/check-package.sh BUILD_DIR   (lumeno's window needs LUMENO_E2E_DISPLAY or DISPLAY)
set -euo pipefail
build=$(realpath "${1:?usage: check-package.sh BUILD_DIR}")

fail() {
    echo "check-package: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
cleanup() {
    [[ -n "${lumeno_pid:-}" ]] && kill "$lumeno_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

(cd "$build" && rm -f lumeno_*.deb && cpack -G DEB >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
debs=("$build"/lumeno_*.deb)
((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "expected one lumeno_*.deb in $build"
deb=${debs[0]}
echo "package: $deb ($(stat -c %s "$deb") bytes)"

# lintian complains about running as root but works; its errors fail the check, the rest is shown.
lintian --fail-on error --display-info "$deb" >"$scratch/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian.log" || true
((${lintian_status:-0} == 0)) || fail "lintian found errors"

root=$scratch/root
dpkg-deb -x "$deb" "$root"

expected_files=(
    usr/bin/lumeno usr/bin/lumeno-signs usr/bin/fontinstaller
    usr/share/lumeno/Database/Velmora.mdb
    usr/share/applications/lumeno.desktop
    usr/share/icons/hicolor/scalable/apps/lumeno.svg
    usr/share/metainfo/org.lumeno.lumeno.metainfo.xml
    usr/share/man/man1/lumeno.1.gz usr/share/man/man1/lumeno-signs.1.gz usr/share/man/man1/fontinstaller.1.gz
    usr/share/doc/lumeno/copyright usr/share/doc/lumeno/changelog.Debian.gz
    etc/xdg/autostart/lumeno.desktop
    etc/lumeno/lumeno.password
)
for file in "${expected_files[@]}"; do
    [[ -f "$root/$file" ]] || fail "missing /$file"
done
unexpected=$(cd "$root" && find . -type f | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${expected_files[@]}") || true)
[[ -z "$unexpected" ]] || fail "unexpected files: $unexpected"

# The sample's password opens only the sample, so every user may read it; /etc files stay the admin's.
[[ $(stat -c %a "$root/etc/lumeno/lumeno.password") == 644 ]] || fail "lumeno.password is not 0644"
diff <(dpkg-deb -f "$deb" Recommends) <(echo qt6-wayland) >/dev/null || fail "does not recommend qt6-wayland"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries"
diff <(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | sort) \
    <(printf '%s\n' /etc/lumeno/lumeno.password /etc/xdg/autostart/lumeno.desktop) ||
    fail "the /etc files are not exactly the conffiles"
for program in lumeno lumeno-signs fontinstaller; do
    file -b "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
for page in lumeno lumeno-signs fontinstaller; do
    warnings=$(zcat "$root/usr/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
    [[ -z "$warnings" ]] || fail "man page $page: $warnings"
done

desktop-file-validate "$root/usr/share/applications/lumeno.desktop" "$root/etc/xdg/autostart/lumeno.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.lumeno.lumeno.metainfo.xml"

# The autostart entry starts lumeno only while it is installed: a session start as openbox makes it (it
# honours TryExec), on the unpacked /etc/xdg alone, with a stand-in lumeno on the PATH and then without
# one, as after apt-get remove. An entry without TryExec would try "exec lumeno" and fail at every login.
session_start() { # PATH of the session; what the start says, and what the started programs say, in $1.log
    env -i HOME="$scratch/home" PATH="$1" XDG_CONFIG_HOME="$scratch/session" XDG_CONFIG_DIRS="$root/etc/xdg" \
        /usr/lib/*/openbox-xdg-autostart >"$1.log" 2>&1
    # The entries start in the background: time for a start to show, and for a failed one to say so.
    for _ in $(seq 20); do [[ -e "$scratch/started" ]] && break; sleep 0.1; done
}
mkdir -p "$scratch/installed" "$scratch/removed"
printf '#!/bin/sh\n: >"%s"\n' "$scratch/started" >"$scratch/installed/lumeno"
chmod +x "$scratch/installed/lumeno"
session_start "$scratch/installed"
[[ -e "$scratch/started" && ! -s "$scratch/installed.log" ]] ||
    { cat "$scratch/installed.log"; fail "a session start with lumeno installed did not start it"; }
rm "$scratch/started"
session_start "$scratch/removed"
[[ ! -e "$scratch/started" && ! -s "$scratch/removed.log" ]] ||
    { cat "$scratch/removed.log"; fail "a session start without lumeno tried to start it"; }

# The unpacked programs, run where they lie, are installed programs: shipped files from usr/share/lumeno,
# settings and the password in $XDG_CONFIG_HOME/lumeno. Their system password file is the machine's
# /etc/lumeno, not the unpacked one, so the user's password file gets a copy of the shipped one.
config=$scratch/config
mkdir -p "$config/lumeno" "$scratch/home"
install -m 0600 "$root/etc/lumeno/lumeno.password" "$config/lumeno/lumeno.password"
layout=$(cd "$root" && find . -printf '%p %s %T@\n' | sort)
run_installed() {
    (cd / && env XDG_CONFIG_HOME="$config" HOME="$scratch/home" "$@")
}

expected=$("$build/program/lumeno-signs" show --date 2024-01-09)
got=$(run_installed "$root/usr/bin/lumeno-signs" show --date 2024-01-09) || fail "installed lumeno-signs show failed"
[[ "$got" == "$expected" ]] || fail "installed lumeno-signs show: expected '$expected', got '$got'"

# lumeno shows its sign: a frameless window, not a dialog such as the question for a missing database.
display=${LUMENO_E2E_DISPLAY:-${DISPLAY:-}}
if [[ -n "$display" ]]; then
    # exec, so that $! is lumeno itself.
    (cd / && exec env DISPLAY="$display" XDG_CONFIG_HOME="$config" HOME="$scratch/home" "$root/usr/bin/lumeno") \
        >"$scratch/lumeno.log" 2>&1 &
    lumeno_pid=$!
    # The limit only keeps a lumeno that never shows a window from hanging the check.
    window=$(DISPLAY=$display timeout 60 xdotool search --sync --all --onlyvisible --pid "$lumeno_pid" --class lumeno |
        head -n1) || true
    [[ -n "$window" ]] || { cat "$scratch/lumeno.log"; fail "the installed lumeno showed no window"; }
    if DISPLAY=$display xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
        DISPLAY=$display xprop -id "$window" WM_NAME
        cat "$scratch/lumeno.log"
        fail "the installed lumeno showed a dialog, not its sign"
    fi
    kill "$lumeno_pid"
    wait "$lumeno_pid" 2>/dev/null || true
    lumeno_pid=
else
    echo "no display (LUMENO_E2E_DISPLAY or DISPLAY): the installed lumeno is not started"
fi

[[ "$(cd "$root" && find . -printf '%p %s %T@\n' | sort)" == "$layout" ]] || fail "the programs wrote into their installed files"
[[ "$(ls -A "$config/lumeno")" == lumeno.password ]] || fail "files appeared in the settings folder unasked"

echo "package checks passed"
