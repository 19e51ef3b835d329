#!/bin/bash
# The built lumeno-signs copied into an installed layout (<prefix>/bin beside <prefix>/share/lumeno) finds
# the shipped database there and the password in the user's settings folder.
# usage: installed-layout-test.sh LUMENO_SIGNS SAMPLE_DATABASE PASSWORD_FILE
set -euo pipefail
tool=$1 database=$2 password=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$scratch/usr/bin" "$scratch/usr/share/lumeno/Database" "$scratch/config/lumeno" "$scratch/home"
cp "$tool" "$scratch/usr/bin/lumeno-signs"
cp "$database" "$scratch/usr/share/lumeno/Database/Velmora.mdb"
installed=$scratch/usr/bin/lumeno-signs
layout=$(find "$scratch/usr" -printf '%p %s %T@\n' | sort)
expected=$("$tool" --password-file "$password" show --date 2024-01-09 --db "$database")

# $XDG_CONFIG_HOME/lumeno/lumeno.password
cp "$password" "$scratch/config/lumeno/lumeno.password"
got=$(cd / && XDG_CONFIG_HOME="$scratch/config" HOME="$scratch/home" "$installed" show --date 2024-01-09) ||
    fail "show with the password in XDG_CONFIG_HOME"
[ "$got" = "$expected" ] || fail "XDG_CONFIG_HOME: expected '$expected', got '$got'"

# Without XDG_CONFIG_HOME (or with a relative one): ~/.config/lumeno/lumeno.password
mkdir -p "$scratch/home/.config"
mv "$scratch/config/lumeno" "$scratch/home/.config/lumeno"
for xdg in unset relative; do
    if [ "$xdg" = unset ]; then
        got=$(cd / && env -u XDG_CONFIG_HOME HOME="$scratch/home" "$installed" show --date 2024-01-09) ||
            fail "show with the password in ~/.config"
    else
        got=$(cd / && XDG_CONFIG_HOME=config HOME="$scratch/home" "$installed" show --date 2024-01-09) ||
            fail "show with a relative XDG_CONFIG_HOME"
    fi
    [ "$got" = "$expected" ] || fail "~/.config ($xdg XDG_CONFIG_HOME): expected '$expected', got '$got'"
done

# No password of the user's: the message names the files tried (unless this machine has a system one).
if [ ! -e /etc/lumeno/lumeno.password ]; then
    if message=$(XDG_CONFIG_HOME="$scratch/config" "$installed" show --date 2024-01-09 2>&1); then
        fail "show without a password succeeded"
    fi
    case $message in
        *"\"$scratch/config/lumeno/lumeno.password\" or \"/etc/lumeno/lumeno.password\""*) ;;
        *) fail "unexpected message: $message" ;;
    esac
fi

# A user without a password file of their own gets one for a new database, never the shared password,
# and both databases open. where names the files used.
fresh=$scratch/fresh
own=$fresh/lumeno/lumeno.password
"$tool" --password-file "$password" export "$database" "$scratch/signs.tsv"
run_fresh() { (cd / && XDG_CONFIG_HOME="$fresh" HOME="$scratch/home" "$installed" "$@"); }
got=$(run_fresh create "$scratch/own.mdb" "$scratch/signs.tsv") || fail "create without a password file"
case $got in
    "created the password file $own (readable by its owner only); the sample database keeps its own password in /etc/lumeno/lumeno.password"$'\n'"created $scratch/own.mdb with "*) ;;
    *) fail "create: unexpected output: $got" ;;
esac
[ "$(stat -c %a "$own")" = 600 ] || fail "the user's password file is not the owner's alone"
cmp -s "$own" "$password" && fail "the new database got the shared password"
run_fresh show --date 2024-01-09 --db "$scratch/own.mdb" >/dev/null || fail "show of the user's own database"
got=$(run_fresh new-password) || fail "new-password with a password file of the user's"
[ "$got" = "kept the existing password file $own" ] || fail "new-password: unexpected output: $got"
cp "$password" "$own"
got=$(run_fresh where) || fail "where"
expected_where="lumeno.ini: $fresh/lumeno/lumeno.ini (not there yet; lumeno starts with the defaults)
database: $scratch/usr/share/lumeno/Database/Velmora.mdb (opens)
password file: $own (opens the database)"
case $got in
    "$expected_where"*) ;;
    *) fail "where: expected '$expected_where', got '$got'" ;;
esac

# Nothing is written into the installed layout.
[ "$(find "$scratch/usr" -printf '%p %s %T@\n' | sort)" = "$layout" ] || fail "the layout was changed"
echo "ok"
