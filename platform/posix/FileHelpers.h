#pragma once

#include <algorithm>
#include <cctype>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// What the registry and the installer's file adapters share: names compared without regard to case, and
// the Windows sense of a read-only file.
namespace platform::posix {

inline std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A file or folder that has no write permission bit counts as read-only, even for root.
inline bool writable(const std::string& path)
{
    struct stat info
    {};
    return stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           access(path.c_str(), W_OK) == 0;
}

} // namespace platform::posix
