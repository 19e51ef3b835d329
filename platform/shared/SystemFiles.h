#pragma once

#include "platform/FileStore.h"

#include <string>

namespace platform {

// What the code shared by the backends needs of the system beyond the ports: each backend supplies it.

// The whole file, as the system's file store reads it.
FileContents readSystemFile(const std::string& path);

} // namespace platform
