#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The ports carry paths as UTF-8. The standard library reads a narrow path in the system's code page on
// Windows, so every path handed to it goes through here.
inline std::filesystem::path utf8Path(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8String(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace platform
