// Prints what npm's mdb-reader reads from an Access file, as JSON lines: first
// {"password": ..., "tables": [names]}, then for each table {"table": NAME, "columns": [...], "rowCount": N}
// followed by one array of values per row. Warnings go to stderr, which the tests check stays empty.
// Usage: node mdb-reader-dump.mjs NODE_MODULES_DIR FILE [PASSWORD]
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import path from "node:path";

const [modulesDir, file, password] = process.argv.slice(2);
const resolved = createRequire(path.join(path.resolve(modulesDir), "dump.js")).resolve("mdb-reader");
const { default: MDBReader } = await import(pathToFileURL(resolved).href);

const reader = new MDBReader(readFileSync(file), password ? { password } : undefined);
const names = reader.getTableNames();
const lines = [JSON.stringify({ password: reader.getPassword(), tables: names })];
for (const name of names) {
    const table = reader.getTable(name);
    const columns = table.getColumnNames();
    lines.push(JSON.stringify({ table: name, columns, rowCount: table.rowCount }));
    for (const row of table.getData()) {
        lines.push(JSON.stringify(columns.map((column) => row[column] ?? null)));
    }
}
process.stdout.write(lines.join("\n") + "\n");
