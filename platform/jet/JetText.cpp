/*
 * Converts text between UTF-8 and the forms Jet files hold. Every UTF-8 decode goes through
 * nextUtf8, which turns a malformed sequence into U+FFFD and steps one byte. Every encode goes
 * through appendUtf8, and the UTF-16, UTF-16LE, compressed Jet 4 and code page conversions are
 * built on these two. Code page tables come from the included kCodePages list, each giving only
 * the 128 upper characters, with kCodePage1252 as the fallback. foldCase and equalsIgnoringCase
 * compare in UTF-16 after moving capitals to their small letters.
 */
#include "JetText.h"

#include <algorithm>
#include <array>

namespace platform::jet {
namespace {

// A Jet 4 text that does not start with these two bytes is plain UTF-16LE.
constexpr std::uint8_t kCompressedTextMark[2] = {0xFF, 0xFE};
// In a compressed text this byte is never a character: it toggles between one and two bytes per
// character.
constexpr std::uint8_t kCompressionSwitch = 0x00;

constexpr char32_t kReplacement = 0xFFFD;

// Holds only the upper half of a code page: bytes below 0x80 are read as ASCII whatever the code
// page.
struct CodePageTable
{
    std::uint16_t codePage;
    const std::array<char16_t, 128>* upperHalf;
};

#include "CodePageTables.inc"

// Because of the 1252 fallback, codePageToUtf8 and utf8ToCodePage never fail on an unknown code
// page number.
const std::array<char16_t, 128>& upperHalfOf(std::uint16_t codePage)
{
    for (const CodePageTable& table : kCodePages) {
        if (table.codePage == codePage) {
            return *table.upperHalf;
        }
    }
    return kCodePage1252;
}

// The callers here pass at most U+10FFFF, which the four branches cover with 1 to 4 bytes. For
// example, U+00E9 gives 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one character at `i` and moves past it; a malformed sequence yields U+FFFD and moves one byte.
char32_t nextUtf8(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // For each lead form this holds the sequence length, the lead's payload bits, and the smallest
    // value that length may encode, so an overlong form can be refused below.
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence that runs past the end is malformed; only the lead is consumed, so the bytes
    // after it are decoded again as leads of their own.
    if (text.size() - i < length) {
        ++i;
        return kReplacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto continuation = static_cast<unsigned char>(text[i + k]);
        // A non-continuation byte inside a sequence fails it at the lead; decoding resumes at the
        // next byte, so an ASCII byte that broke the sequence is still read.
        if ((continuation & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (continuation & 0x3F);
    }
    // An overlong form fails here: C0 80 decodes to 0, which is below least 0x80. Surrogates and
    // values past U+10FFFF fail the same way.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

} // namespace

// A character past the BMP becomes a surrogate pair. For example, U+10437 minus 0x10000 is 0x437,
// which gives 0xD801 and 0xDC37.
std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Each UTF-8 byte yields at most one UTF-16 unit, so the byte count is enough room.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextUtf8(utf8, i);
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // Only a high surrogate directly followed by a low one is joined. A surrogate alone, of
        // either kind, becomes U+FFFD, so the output is always well-formed UTF-8.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// Reports the position of the lead byte nextUtf8 rejects, not that of the byte that broke the
// sequence.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        // A malformed sequence moves one byte, a U+FFFD written out three.
        if (nextUtf8(text, i) == kReplacement && i - start == 1) {
            return start;
        }
    }
    return std::nullopt;
}

std::string utf16leToUtf8(std::span<const std::uint8_t> bytes)
{
    // Builds size/2 units, low byte first; an odd last byte falls out of the division.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return utf16ToUtf8(units);
}

std::vector<std::uint8_t> utf8ToUtf16le(std::string_view utf8)
{
    const std::u16string units = utf8ToUtf16(utf8);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::string jet4TextToUtf8(std::span<const std::uint8_t> bytes)
{
    // A text shorter than the mark, the empty one included, is read as UTF-16LE.
    if (bytes.size() < 2 || bytes[0] != kCompressedTextMark[0] || bytes[1] != kCompressedTextMark[1]) {
        return utf16leToUtf8(bytes);
    }
    std::u16string units;
    units.reserve(bytes.size());
    // Reading starts in one-byte mode right after the mark.
    bool compressed = true;
    for (std::size_t i = 2; i < bytes.size();) {
        // A zero byte is a switch in either mode, so a compressed text cannot hold a unit whose
        // low byte is 0.
        if (bytes[i] == kCompressionSwitch) {
            compressed = !compressed;
            ++i;
        } else if (compressed) {
            units.push_back(bytes[i]);
            ++i;
        } else if (i + 1 < bytes.size()) {
            units.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
            i += 2;
        } else {
            break;
        }
    }
    return utf16ToUtf8(units);
}

std::optional<std::vector<std::uint8_t>> jet4TextBytes(std::string_view utf8)
{
    constexpr char16_t kByteOrderMark = 0xFEFF;
    const std::u16string units = utf8ToUtf16(utf8);
    if (units.empty() || units.front() != kByteOrderMark) {
        return utf8ToUtf16le(utf8);
    }
    // Every unit is tested, U+FEFF included; its low byte is 0xFF, so U+FEFF itself is never the
    // cause of a refusal.
    if (std::any_of(units.begin(), units.end(), [](char16_t unit) { return (unit & 0xFF) == 0; })) {
        return std::nullopt;
    }
    // The switch comes right after the mark, so the reader is in two-byte mode before the first
    // character. For example, U+FEFF then 'x' becomes FF FE 00 FF FE 78 00.
    std::vector<std::uint8_t> bytes = {kCompressedTextMark[0], kCompressedTextMark[1], kCompressionSwitch};
    const std::vector<std::uint8_t> characters = utf8ToUtf16le(utf8);
    bytes.insert(bytes.end(), characters.begin(), characters.end());
    return bytes;
}

// False here means codePageToUtf8 would read that code page with the 1252 table.
bool hasCodePageTable(std::uint16_t codePage)
{
    return std::any_of(kCodePages.begin(), kCodePages.end(),
                       [codePage](const CodePageTable& table) { return table.codePage == codePage; });
}

std::string codePageToUtf8(std::span<const std::uint8_t> bytes, std::uint16_t codePage)
{
    const auto& upperHalf = upperHalfOf(codePage);
    std::string out;
    out.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        // A byte at or above 0x80 indexes the upper half at byte - 0x80; for example, 0xA1 reads
        // entry 0x21.
        appendUtf8(out, byte < 0x80 ? char32_t(byte) : char32_t(upperHalf[byte - 0x80]));
    }
    return out;
}

// Each non-ASCII character is a linear search of the 128 entries. Entries holding U+FFFD are
// skipped, so U+FFFD, including one decoded from malformed UTF-8, never matches and the result is
// nothing.
std::optional<std::string> utf8ToCodePage(std::string_view utf8, std::uint16_t codePage)
{
    const auto& upperHalf = upperHalfOf(codePage);
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextUtf8(utf8, i);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        bool found = false;
        for (std::size_t k = 0; k < upperHalf.size() && !found; ++k) {
            if (upperHalf[k] != kReplacement && char32_t(upperHalf[k]) == c) {
                // Entry k stands for byte 0x80 + k; if a table repeats a character, the lowest
                // byte wins.
                out += static_cast<char>(0x80 + k);
                found = true;
            }
        }
        if (!found) {
            return std::nullopt;
        }
    }
    return out;
}

// Works on UTF-16 units, so a character past the BMP is left as it is. A to Z, 0xC0 to 0xDE except
// 0xD7, 0x391 to 0x3AB and 0x410 to 0x42F move up by 0x20; 0x400 to 0x40F moves up by 0x50.
std::u16string foldCase(std::string_view utf8)
{
    std::u16string folded = utf8ToUtf16(utf8);
    for (char16_t& c : folded) {
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB) ||
            (c >= 0x410 && c <= 0x42F)) {
            c = static_cast<char16_t>(c + 0x20);
        } else if (c >= 0x400 && c <= 0x40F) {
            c = static_cast<char16_t>(c + 0x50);
        }
    }
    return folded;
}

// Malformed bytes fold to U+FFFD on both sides, so two texts damaged in different ways may compare
// equal.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return foldCase(a) == foldCase(b);
}

} // namespace platform::jet
