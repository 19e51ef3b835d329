#pragma once

#include <optional>
#include <string>

namespace platform {

// A one-line secret kept in a file that only its owner may read, such as the database password.
// Paths are UTF-8. Each system's backend supplies these.

struct SecretRead
{
    std::optional<std::string> secret; // nothing when the file is missing or refused
    std::string refusal;               // why the file there cannot be used; empty otherwise
};

// The file's first line without its line end and without a UTF-8 byte order mark, as Notepad writes one.
// Refused: what is not a regular file, a file that cannot be read (with the system's reason), one larger
// than 4 KiB, and a line that is not valid UTF-8.
SecretRead readSecretFile(const std::string& path);

// Creates the file with the secret as its only line, for its owner alone: mode 0600 on POSIX, the
// folder's inherited access rights on Windows. Never replaces an existing file; returns false when the
// file exists or cannot be written.
bool createSecretFile(const std::string& path, const std::string& secret);

} // namespace platform
