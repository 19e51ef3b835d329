/*
 * Reads a one-line password from a file of at most 4 KiB. A missing file gives no password and no
 * reason, while read errors, oversize files and invalid text give a reason. A leading UTF-8 byte
 * order mark is dropped, and only the text before the first line break is kept.
 */
#include "platform/SecretFile.h"

#include "SystemFiles.h"

#include <algorithm>
#include <string_view>

namespace platform {
namespace {

// A password line is short; the limit keeps a huge file from being read whole.
constexpr std::size_t kSecretFileLimit = 4096;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up cannot start a sequence, so
        // they get length 0.
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC0 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF8 ? 4
                                                 : 0;
        // Also rejects a sequence cut short by the end of the text.
        if (length == 0 || text.size() - i < length) {
            return false;
        }
        // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3 and 0x07 for 4.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = point << 6 | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the least 0x80 for two bytes, so it is rejected as overlong;
        // F4 90 80 80 decodes to 0x110000, past the top.
        if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace

SecretRead readSecretFile(const std::string& path)
{
    SmallFile file = readSmallSystemFile(path, kSecretFileLimit);
    // A missing file is not an error: the result has neither a password nor a reason.
    if (file.status == ReadStatus::NotFound) {
        return {};
    }
    if (file.status != ReadStatus::Ok) {
        return {std::nullopt, std::move(file.reason)};
    }
    // An Ok read that still holds more than the limit counts as too large.
    if (file.bytes.size() > kSecretFileLimit) {
        return {std::nullopt, "it is larger than 4 KiB, too large for a password file"};
    }
    std::string& text = file.bytes;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    // Without CR or LF, find_first_of gives npos, and min keeps the whole text; a file that starts
    // with a newline yields an empty password.
    text.erase(std::min(text.find_first_of("\r\n"), text.size()));
    if (!isUtf8(text)) {
        return {std::nullopt, "the password is not valid UTF-8"};
    }
    return {std::move(text), {}};
}

} // namespace platform
