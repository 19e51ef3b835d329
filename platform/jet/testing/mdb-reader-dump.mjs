// Prints what npm's mdb-reader reads from an Access file, as JSON on one line:
// {"password": ..., "tables": {"NAME": {"columns": [...], "rowCount": N, "rows": [[...], ...]}}}
// Usage: node mdb-reader-dump.mjs NODE_MODULES_DIR FILE [PASSWORD]
// Warnings the reader prints go to stderr, which the tests check stays empty.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import path from "node:path";

const [modulesDir, file, password] = process.argv.slice(2);
const resolved = createRequire(path.join(path.resolve(modulesDir), "dump.js")).resolve("mdb-reader");
const { default: MDBReader } = await import(pathToFileURL(resolved).href);

const reader = new MDBReader(readFileSync(file), password ? { password } : undefined);
const tables = {};
for (const name of reader.getTableNames()) {
    const table = reader.getTable(name);
    const columns = table.getColumnNames();
    const rows = table.getData().map((row) => columns.map((column) => row[column] ?? null));
    tables[name] = { columns, rowCount: table.rowCount, rows };
}
process.stdout.write(JSON.stringify({ password: reader.getPassword(), tables }) + "\n");
