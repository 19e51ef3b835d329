/*
 * Converts between the port's UTF-8 text and the UTF-16 the W functions take. Each conversion
 * first asks the system for the length, then fills a buffer of exactly that size. widePath also
 * turns slashes into backslashes, and systemMessage turns an error code into UTF-8 text.
 */
#include "WideText.h"

#include <windows.h>

namespace platform::win32 {

std::wstring widen(const std::string& utf8)
{
    if (utf8.empty()) {
        return {};
    }
    // The call with no buffer returns the needed length in wide characters. MB_ERR_INVALID_CHARS
    // makes invalid UTF-8 give 0, and so an empty result.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), length);
    return wide;
}

std::string narrow(const std::wstring& utf16)
{
    if (utf16.empty()) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr,
                                           0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

std::wstring widePath(const std::string& utf8)
{
    std::wstring wide = widen(utf8);
    // Only forward slashes change; backslashes already there stay as they are.
    for (wchar_t& c : wide) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return wide;
}

std::string systemMessage(unsigned long error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    // Strips trailing CR, LF, full stops and spaces, so "Access is denied.\r\n" becomes "Access is
    // denied".
    while (!text.empty() &&
           (text.back() == L'\r' || text.back() == L'\n' || text.back() == L'.' || text.back() == L' ')) {
        text.pop_back();
    }
    // An error code the system has no text for becomes "system error" followed by its number.
    return text.empty() ? "system error " + std::to_string(error) : narrow(text);
}

} // namespace platform::win32
