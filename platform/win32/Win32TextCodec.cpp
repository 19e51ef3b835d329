/*
 * Converts text one character at a time between the system's ANSI code page and the UTF-8 used
 * internally, and passes it through unchanged when the code page is UTF-8. toInternal reads
 * single- or double-byte characters and copies as it is any byte that does not convert. toSystem
 * splits the text with utf8SequenceLength and keeps as UTF-8 any sequence that is invalid or has
 * no exact counterpart in the code page. No character is replaced by a look-alike or a default
 * character.
 */
#include "Win32TextCodec.h"

#include <windows.h>

namespace platform::win32 {
namespace {

// The length of the UTF-8 sequence that starts `text`, or 0 when it is not a valid one.
std::size_t utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // ASCII bytes stand alone.
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 could only start overlong two-byte forms, and F5 and above code points past
    // U+10FFFF, so they are rejected as leads.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid.
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Overlong forms, surrogates and code points above U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90)) {
        return 0;
    }
    return length;
}

bool isUtf8(unsigned codePage)
{
    return codePage == CP_UTF8;
}

} // namespace

// The default uses the process's ANSI code page.
Win32TextCodec::Win32TextCodec() : Win32TextCodec(GetACP()) {}

Win32TextCodec::Win32TextCodec(unsigned codePage) : codePage_(codePage) {}

std::string Win32TextCodec::toInternal(std::string_view systemText) const
{
    if (isUtf8(codePage_)) {
        return std::string(systemText);
    }
    std::string out;
    out.reserve(systemText.size() * 2);
    wchar_t wide[4];
    char utf8[16];
    // One character at a time, so that a byte without meaning costs only itself.
    for (std::size_t at = 0; at < systemText.size();) {
        std::size_t length = 1;
        // A lead byte takes the next byte with it only when one follows; a lead at the end goes
        // alone and fails to convert.
        if (at + 1 < systemText.size() && IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(systemText[at]))) {
            length = 2;
        }
        // MB_ERR_INVALID_CHARS makes an unmapped byte fail instead of becoming a replacement
        // character, so it can be kept raw.
        const int wideLength = MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, systemText.data() + at,
                                                   static_cast<int>(length), wide, 4);
        const int utf8Length = wideLength > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, utf8,
                                                                    sizeof utf8, nullptr, nullptr)
                                              : 0;
        if (utf8Length > 0) {
            out.append(utf8, static_cast<std::size_t>(utf8Length));
        } else {
            out += systemText[at];
            // After a failed pair only the lead byte is copied, and its second byte is tried again
            // as a character of its own.
            length = 1;
        }
        at += length;
    }
    return out;
}

std::string Win32TextCodec::toSystem(std::string_view internalText) const
{
    if (isUtf8(codePage_)) {
        return std::string(internalText);
    }
    std::string out;
    out.reserve(internalText.size());
    wchar_t wide[4];
    char local[8];
    for (std::size_t at = 0; at < internalText.size();) {
        // at < size keeps the substring non-empty, so utf8SequenceLength always has a first byte
        // to read.
        const std::size_t length = utf8SequenceLength(internalText.substr(at));
        if (length == 0) {
            // A byte that starts no valid sequence is copied unchanged, and the next byte is
            // tried.
            out += internalText[at];
            ++at;
            continue;
        }
        const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, internalText.data() + at,
                                                   static_cast<int>(length), wide, 4);
        // No best fit: an 'ē' written as 'e' would not read back as itself.
        BOOL usedDefault = FALSE;
        const int localLength = wideLength > 0
                                    ? WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, wide, wideLength,
                                                          local, sizeof local, nullptr, &usedDefault)
                                    : 0;
        if (localLength > 0 && !usedDefault) {
            out.append(local, static_cast<std::size_t>(localLength));
        } else {
            // A character the code page lacks stays in UTF-8: U+0113 in code page 1252, for
            // instance, keeps its two bytes.
            out.append(internalText.substr(at, length));
        }
        at += length;
    }
    return out;
}

} // namespace platform::win32
