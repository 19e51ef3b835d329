#include "SignDatabaseFile.h"

#include "platform/Failure.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <sqlite3.h>

namespace platform::sqlcipher {
namespace {

// Wraps the path in double quotes for messages; any quotes inside the path are left as they are.
std::string quotedPath(const std::string& path)
{
    return "\"" + path + "\"";
}

} // namespace

void SqliteCloser::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db); // waits for any statement still alive
}

void execute(sqlite3* db, const std::string& path, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // sqlite3_exec's own message is preferred; when it gave none, the handle's last error is
        // used, and the buffer is freed either way.
        const std::string message = error != nullptr ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw Failure(status::kGeneralFailure,
                      "The database file " + quotedPath(path) + " failed: " + message + ".");
    }
}

SqliteHandle openSignDatabase(const std::string& path, std::string_view password, OpenMode mode,
                              int kdfIterations)
{
    if (password.empty()) {
        throw Failure(status::kAuthenticationFailed,
                      "The database file " + quotedPath(path) + " cannot be opened: no password is set up.");
    }
    const int flags =
        mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // The pointer is taken into the handle before the result is checked, because sqlite3_open_v2
    // can hand back a handle even when it fails, and that handle must still be closed when the
    // Failure is thrown.
    SqliteHandle db(raw);
    if (opened != SQLITE_OK) {
        // The system's errno gives the clearer reason when it is set; for example, a missing file
        // opened read-only yields the text for ENOENT. Otherwise the engine's text for the result
        // code is used.
        const int error = raw != nullptr ? sqlite3_system_errno(raw) : 0;
        const std::string reason = error != 0 ? std::strerror(error) : sqlite3_errstr(opened);
        throw Failure(status::kGeneralFailure,
                      "The database file " + quotedPath(path) + " cannot be opened: " + reason + ".");
    }

    if (sqlite3_key(db.get(), password.data(), static_cast<int>(password.size())) != SQLITE_OK) {
        throw Failure(status::kGeneralFailure,
                      "The database file " + quotedPath(path) + " cannot be decrypted.");
    }
    // Pinned so that a newer engine with other defaults still opens the files made now.
    execute(db.get(), path,
            ("PRAGMA cipher_compatibility = 3; PRAGMA kdf_iter = " + std::to_string(kdfIterations) + ";")
                .c_str());

    // The key is only tried on the first read.
    const int proved =
        sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    // SQLITE_NOTADB means the first page could not be decrypted, so a wrong key and a file that is
    // no database are reported alike.
    if (proved == SQLITE_NOTADB) {
        throw Failure(status::kAuthenticationFailed,
                      "The database file " + quotedPath(path) +
                          " cannot be opened: the password does not match it, or it is not a sign database.");
    }
    if (proved != SQLITE_OK) {
        throw Failure(status::kGeneralFailure, "The database file " + quotedPath(path) +
                                                   " cannot be read: " + sqlite3_errmsg(db.get()) + ".");
    }
    return db;
}

} // namespace platform::sqlcipher
