#include "Win32ProfileFiles.h"

#include <windows.h>

namespace platform::win32 {
namespace {

bool holdsLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

std::vector<std::string> Win32ProfileFiles::keysOf(const std::string& file, const std::string& section)
{
    // The names, each ended by a NUL; a list cut short to fit is given as size - 2 characters.
    std::string list(4096, '\0');
    DWORD length = 0;
    for (;;) {
        length = GetPrivateProfileStringA(section.c_str(), nullptr, "", list.data(),
                                          static_cast<DWORD>(list.size()), file.c_str());
        if (length + 2 < list.size()) {
            break;
        }
        list.resize(list.size() * 2);
    }
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < length;) {
        const std::size_t end = list.find('\0', at);
        keys.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return keys;
}

bool Win32ProfileFiles::writeString(const std::string& file, const std::string& section,
                                    const std::string& key, const std::string& value)
{
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value)) {
        return false;
    }
    // "win.ini" without a folder is the system's own, wherever the system keeps it.
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

bool Win32ProfileFiles::flush(const std::string& file)
{
    // Each write is stored as it is made; three nulls ask a system that caches the file to write it, and
    // that call always gives FALSE.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
    return true;
}

} // namespace platform::win32
