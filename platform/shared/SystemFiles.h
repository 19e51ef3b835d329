#pragma once

#include "platform/FileStore.h"

#include <cstddef>
#include <string>

namespace platform {

// What the code shared by the backends needs of the system beyond the ports: each backend supplies it.

struct SmallFile
{
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;  // at most limit + 1 bytes: more than limit means the file is larger
    std::string reason; // when Failed: the system's reason, or what the path names if not a regular file
};

// The start of a regular file, without waiting on a FIFO or reading a device.
SmallFile readSmallSystemFile(const std::string& path, std::size_t limit);

} // namespace platform
