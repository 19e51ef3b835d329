#include "Win32ProgramServices.h"

#include "WideText.h"

#include <cstdio>
#include <vector>

#include <windows.h>

namespace platform::win32 {

Win32ProgramServices::Win32ProgramServices() : programFolder_(executableFolder()) {}

void Win32ProgramServices::endNow()
{
    (void)std::fflush(nullptr);
    ExitProcess(0);
}

std::string executableFolder()
{
    // GetModuleFileNameW truncates silently when the buffer is short: grow until it fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return ".";
        }
        if (length < buffer.size()) {
            // In the system's own form, as the settings' default paths are written.
            const std::string path = narrow(std::wstring(buffer.data(), length));
            const std::size_t separator = path.find_last_of("\\/");
            return separator == std::string::npos ? "." : path.substr(0, separator);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform::win32
