#pragma once

#include <string>

namespace platform::win32 {

// UTF-8 to UTF-16 and back, for the W functions; invalid UTF-8 gives an empty result.
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
// A UTF-8 path with '/' or '\' between its parts, as the W functions take it.
std::wstring widePath(const std::string& utf8);
// The system's text for an error code, without its trailing line end and full stop.
std::string systemMessage(unsigned long error);

} // namespace platform::win32
