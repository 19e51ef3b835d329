#include "LongSign.h"

#include <cstdint>

namespace lumeno {
namespace {

bool continuesSequence(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point that starts at `at`, or 0 when none does.
std::uint32_t codePointAt(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        return 0;
    }
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3F);
    }
    return code;
}

// Marks that belong to the letter before them: the general ones and the Arabic vowel signs.
bool isCombiningMark(std::uint32_t code)
{
    return (code >= 0x0300 && code <= 0x036F) || (code >= 0x064B && code <= 0x065F) || code == 0x0670;
}

// The nearest place at or before `at` where the text may be cut.
std::size_t cutPlace(const std::string& text, std::size_t at)
{
    while (
        at > 0 && at < text.size() &&
        (continuesSequence(static_cast<unsigned char>(text[at])) || isCombiningMark(codePointAt(text, at)))) {
        --at;
    }
    return at;
}

std::string cutAt(const std::string& text, std::size_t at)
{
    std::size_t end = cutPlace(text, at);
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\n' || text[end - 1] == '\r')) {
        --end;
    }
    return text.substr(0, end) + kEllipsis;
}

} // namespace

std::string cutToFit(const std::string& text, const std::function<bool(const std::string&)>& fits)
{
    if (fits(text)) {
        return text;
    }
    // Doubling from a short start finds a length that no longer fits without laying out the whole sign
    // again; halving then finds the last one that does.
    std::size_t good = 0;
    std::size_t bad = text.size();
    for (std::size_t probe = 64; probe < bad; probe *= 2) {
        if (!fits(cutAt(text, probe))) {
            bad = probe;
            break;
        }
        good = probe;
    }
    while (bad - good > 1) {
        const std::size_t middle = good + (bad - good) / 2;
        (fits(cutAt(text, middle)) ? good : bad) = middle;
    }
    return cutAt(text, good);
}

} // namespace lumeno
