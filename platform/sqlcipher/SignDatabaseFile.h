#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace platform::sqlcipher {

// The key derivation every sign database is made and opened with (PBKDF2 rounds). The password is
// random and long, so the rounds only slow a guesser of little hope; this keeps a start fast.
inline constexpr int kKdfIterations = 4000;

struct SqliteCloser
{
    void operator()(sqlite3* db) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

enum class OpenMode
{
    ReadOnly,
    ReadWrite, // created when missing
};

// Opens an encrypted sign database and proves the password on it. Throws Failure: general failure
// (0x80004005) when the file cannot be opened, authentication failed (0x80040E4D) for a wrong or empty
// password or a file that is no database. Descriptions name the file, never the password.
// Another iteration count serves only to measure what the setting costs.
SqliteHandle openSignDatabase(const std::string& path, std::string_view password, OpenMode mode,
                              int kdfIterations = kKdfIterations);

// Runs statements that return no rows; throws Failure naming the file on error.
void execute(sqlite3* db, const std::string& path, const char* sql);

} // namespace platform::sqlcipher
