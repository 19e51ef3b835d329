#pragma once

#include <optional>
#include <string>

namespace platform {

// A one-line secret kept in a file that only its owner may read, such as the database password.

// The file's first line without its line end; nothing when the file cannot be read.
std::optional<std::string> readSecretFile(const std::string& path);

// Creates the file with mode 0600 and the secret as its only line. Never replaces an existing file;
// returns false when the file exists or cannot be written.
bool createSecretFile(const std::string& path, const std::string& secret);

} // namespace platform
