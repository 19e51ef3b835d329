#include "WideText.h"
#include "Win32FileStore.h"
#include "platform/SecretFile.h"
#include "platform/shared/SystemFiles.h"

#include <windows.h>

namespace platform {

FileContents readSystemFile(const std::string& path)
{
    return win32::Win32FileStore().readWhole(path);
}

bool createSecretFile(const std::string& path, const std::string& secret)
{
    const std::wstring widePath = win32::widePath(path);
    const HANDLE file =
        CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // The same bytes as on every other system.
    const std::string line = secret + "\n";
    DWORD written = 0;
    bool ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) != 0 &&
              written == line.size();
    ok = FlushFileBuffers(file) != 0 && ok;
    ok = CloseHandle(file) != 0 && ok;
    if (!ok) {
        DeleteFileW(widePath.c_str());
    }
    return ok;
}

} // namespace platform
