#!/usr/bin/env bash
# Checks a sign database that lumeno-signs made against two independent readers of Access files: Debian's
# mdbtools and npm's mdb-reader must read exactly the rows lumeno-signs exports, and mdb-reader must
# recover the database password from the file.
# Usage: check-with-oracles.sh LUMENO_SIGNS DATABASE PASSWORD_FILE ORACLE_NODE_MODULES MDB_READER_DUMP
set -euo pipefail
signs=$1 database=$2 password_file=$3 modules=$4 dump=$5

ours=$("$signs" --password-file "$password_file" export "$database")

# mdb-export in the same TSV form: C escapes, \N for Null.
theirs=$(mdb-export -d $'\t' -Q -e -0 '\N' "$database" FLASHSIGN)
if [[ $ours != "$theirs" ]]; then
    echo "mdb-export reads other rows than lumeno-signs:" >&2
    diff <(echo "$ours") <(echo "$theirs") | head -n 10 >&2
    exit 1
fi

node - "$modules" "$dump" "$database" "$(head -n 1 "$password_file")" <<'SCRIPT' >"${TMPDIR:-/tmp}/mdb-reader-$$.tsv"
const { execFileSync } = require("node:child_process");
const [modules, dump, database, password] = process.argv.slice(2);
const lines = execFileSync("node", [dump, modules, database, password], { encoding: "utf8", stdio: ["ignore", "pipe", "inherit"] }).trim().split("\n");
const head = JSON.parse(lines[0]);
if (head.password !== password) {
    console.error("mdb-reader recovers another password from the file");
    process.exit(1);
}
const start = lines.findIndex((line) => line.startsWith("{") && JSON.parse(line).table === "FLASHSIGN");
const { columns, rowCount } = JSON.parse(lines[start]);
const escape = (value) =>
    value === null ? "\\N" : String(value).replace(/[\\\t\n\r]/g, (c) => ({ "\\": "\\\\", "\t": "\\t", "\n": "\\n", "\r": "\\r" })[c]);
const rows = lines.slice(start + 1, start + 1 + rowCount).map((line) => JSON.parse(line).map(escape).join("\t"));
process.stdout.write([columns.join("\t"), ...rows].join("\n") + "\n");
SCRIPT
mdb_reader=$(cat "${TMPDIR:-/tmp}/mdb-reader-$$.tsv")
rm -f "${TMPDIR:-/tmp}/mdb-reader-$$.tsv"
if [[ $ours != "$mdb_reader" ]]; then
    echo "mdb-reader reads other rows than lumeno-signs:" >&2
    diff <(echo "$ours") <(echo "$mdb_reader") | head -n 10 >&2
    exit 1
fi
echo "mdbtools and mdb-reader read the same $(($(wc -l <<<"$ours") - 1)) rows; mdb-reader recovers the password"
