/*
 * Writes and reads the FLASHSIGN table of an encrypted sign database. A write builds a complete
 * new database inside one transaction in a temporary file beside the destination, and renames it
 * over the destination only after its connection is closed. A throw before the rename leaves the
 * destination untouched and removes the temporary file. A read opens the file read-only and
 * returns the rows in insertion order; both paths go through openSignDatabase.
 */
#include "SignTable.h"

#include "SignDatabaseFile.h"
#include "platform/Failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

namespace platform::sqlcipher {
namespace {

struct StatementFinalizer
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement prepare(sqlite3* db, const std::string& path, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw Failure(status::kQueryError,
                      "The database file \"" + path + "\" failed: " + sqlite3_errmsg(db) + ".");
    }
    return Statement(statement);
}

void bindText(sqlite3_stmt* statement, int index, const std::optional<std::string>& text)
{
    if (text) {
        // SQLITE_TRANSIENT makes the engine copy the text. An absent value becomes SQL NULL, which
        // keeps Null and empty text apart.
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

std::optional<std::string> columnText(sqlite3_stmt* statement, int index)
{
    // NULL is tested by type first, because sqlite3_column_text gives a null pointer for it.
    if (sqlite3_column_type(statement, index) == SQLITE_NULL) {
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return std::string(text != nullptr ? text : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
}

// Removes the temporary file unless it was renamed into place.
class TemporaryFile
{
public:
    explicit TemporaryFile(const std::string& destination)
    {
        const std::size_t slash = destination.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : destination.substr(0, slash + 1);
        // For example, "/data/Velmora.mdb" gives "/data/.lumeno-signs-XXXXXX", and a bare
        // "Velmora.mdb" gives "./.lumeno-signs-XXXXXX". Staying in the destination's folder keeps
        // the later rename on one file system.
        std::string pattern = folder + (slash == std::string::npos ? "/" : "") + ".lumeno-signs-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            throw Failure(status::kGeneralFailure, "The database file \"" + destination +
                                                       "\" cannot be written: " + std::strerror(errno) + ".");
        }
        // mkstemp creates and opens the file; only its name is needed, so the descriptor is closed
        // and the engine reopens the empty file by path.
        close(fd);
        path_ = std::move(pattern);
    }
    ~TemporaryFile()
    {
        if (!path_.empty()) {
            (void)std::remove(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    void moveTo(const std::string& destination)
    {
        if (std::rename(path_.c_str(), destination.c_str()) != 0) {
            throw Failure(status::kGeneralFailure, "The database file \"" + destination +
                                                       "\" cannot be written: " + std::strerror(errno) + ".");
        }
        // A cleared path tells the destructor that the file now lives at the destination and must
        // stay.
        path_.clear();
    }

private:
    std::string path_;
};

} // namespace

void writeSignDatabase(const std::string& path, const std::string& password, const std::vector<SignRow>& rows)
{
    TemporaryFile temporary(path);
    {
        // The handle lives only in this block, so the database is closed before the rename.
        const SqliteHandle db = openSignDatabase(temporary.path(), password, OpenMode::ReadWrite);
        execute(
            db.get(), path,
            R"(BEGIN; CREATE TABLE FLASHSIGN (Month INTEGER NOT NULL, Day INTEGER NOT NULL, "4" TEXT, "3" TEXT);)");
        const Statement insert =
            prepare(db.get(), path, R"(INSERT INTO FLASHSIGN (Month, Day, "4", "3") VALUES (?, ?, ?, ?))");
        for (const SignRow& row : rows) {
            sqlite3_reset(insert.get());
            sqlite3_bind_int(insert.get(), 1, row.month);
            sqlite3_bind_int(insert.get(), 2, row.day);
            bindText(insert.get(), 3, row.column4);
            bindText(insert.get(), 4, row.column3);
            if (sqlite3_step(insert.get()) != SQLITE_DONE) {
                throw Failure(status::kGeneralFailure,
                              "The database file \"" + path + "\" failed: " + sqlite3_errmsg(db.get()) + ".");
            }
        }
        // The index is built after the inserts, and COMMIT ends the transaction begun with BEGIN.
        // A throw before this point leaves nothing committed, and the temporary file is then
        // removed.
        execute(db.get(), path, "CREATE INDEX FLASHSIGN_DAY ON FLASHSIGN (Month, Day); COMMIT;");
    }
    temporary.moveTo(path);
}

std::vector<SignRow> readSignDatabase(const std::string& path, const std::string& password)
{
    const SqliteHandle db = openSignDatabase(path, password, OpenMode::ReadOnly);
    const Statement select =
        prepare(db.get(), path, R"(SELECT Month, Day, "4", "3" FROM FLASHSIGN ORDER BY rowid)");
    std::vector<SignRow> rows;
    int stepped = 0;
    while ((stepped = sqlite3_step(select.get())) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int(select.get(), 0), sqlite3_column_int(select.get(), 1),
                        columnText(select.get(), 2), columnText(select.get(), 3)});
    }
    // The loop stops at the first result that is not a row; only SQLITE_DONE means every row was
    // read.
    if (stepped != SQLITE_DONE) {
        throw Failure(status::kGeneralFailure,
                      "The database file \"" + path + "\" cannot be read: " + sqlite3_errmsg(db.get()) + ".");
    }
    return rows;
}

} // namespace platform::sqlcipher
