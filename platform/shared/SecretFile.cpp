#include "platform/SecretFile.h"

#include "SystemFiles.h"

#include <algorithm>

namespace platform {

std::optional<std::string> readSecretFile(const std::string& path)
{
    FileContents contents = readSystemFile(path);
    if (contents.status != ReadStatus::Ok) {
        return std::nullopt;
    }
    std::string& text = contents.bytes;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    text.erase(std::min(text.find_first_of("\r\n"), text.size()));
    return std::move(text);
}

} // namespace platform
