#pragma once

#include <optional>
#include <string>

namespace platform {

// A one-line secret kept in a file, such as the database password. Paths are UTF-8.

// The file's first line without its line end (and without a UTF-8 byte order mark, as Notepad writes
// one); nothing when the file cannot be read.
std::optional<std::string> readSecretFile(const std::string& path);

// Creates the file with the secret as its only line; it gets the folder's inherited access rights.
// Never replaces an existing file; returns false when the file exists or cannot be written.
bool createSecretFile(const std::string& path, const std::string& secret);

} // namespace platform
