#pragma once

#include <string>
#include <string_view>

namespace platform {

// The paths a user reads (lumeno.ini's folders, the help file) are in the system's own form: '\' between
// the parts on Windows, '/' elsewhere. The file adapters take either.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// `folder` followed by `relative`, whose parts are written with '/', in the folder's own style: the
// system's separator, or '/' for a folder written with '/' alone, so that one path never mixes the two.
inline std::string joinedPath(std::string folder, std::string_view relative)
{
    const bool slashesOnly =
        folder.find(kPathSeparator) == std::string::npos && folder.find('/') != std::string::npos;
    const char separator = slashesOnly ? '/' : kPathSeparator;
    for (const char c : relative) {
        folder += c == '/' ? separator : c;
    }
    return folder;
}

} // namespace platform
