/*
 * Reads a small file and writes a one-line secret file, converting UTF-8 paths to wide ones.
 * readSmallSystemFile reports a missing file apart from other failures and gives folders, devices
 * and pipes messages of their own. It reads at most limit + 1 bytes, so a file over the limit
 * shows as more bytes than the limit. createSecretFile only creates new files and removes what it
 * made when any step fails.
 */
#include "WideText.h"
#include "platform/SecretFile.h"
#include "platform/shared/SystemFiles.h"

#include <windows.h>

namespace platform {

SmallFile readSmallSystemFile(const std::string& path, std::size_t limit)
{
    const std::wstring wide = win32::widePath(path);
    // An empty wide path skips the system calls and is treated below as an invalid name.
    const DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
    // Checked before opening, so a folder gets its own message instead of the open's error.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {ReadStatus::Failed, {}, "it is a folder, not a regular file"};
    }
    const HANDLE file = wide.empty() ? INVALID_HANDLE_VALUE
                                     : CreateFileW(wide.c_str(), GENERIC_READ,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = wide.empty() ? ERROR_INVALID_NAME : GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? ReadStatus::NotFound : ReadStatus::Failed, {}, win32::systemMessage(error)};
    }
    SmallFile contents{ReadStatus::Ok, {}, {}};
    if (GetFileType(file) != FILE_TYPE_DISK) {
        contents = {ReadStatus::Failed, {}, "it is a device or pipe, not a regular file"};
    }
    std::string buffer(limit + 1, '\0');
    // Reads until end of file or until the bytes exceed limit: with limit 10, an 11th byte stops
    // the loop, leaving 11 bytes.
    while (contents.status == ReadStatus::Ok && contents.bytes.size() <= limit) {
        DWORD got = 0;
        if (ReadFile(file, buffer.data(), static_cast<DWORD>(limit + 1 - contents.bytes.size()), &got,
                     nullptr) == 0) {
            // A failed read drops the bytes read so far.
            contents = {ReadStatus::Failed, {}, win32::systemMessage(GetLastError())};
        } else if (got == 0) {
            break;
        } else {
            contents.bytes.append(buffer.data(), got);
        }
    }
    // Every path past a successful open reaches this close, a device or a failed read included.
    CloseHandle(file);
    return contents;
}

bool createSecretFile(const std::string& path, const std::string& secret)
{
    const std::wstring widePath = win32::widePath(path);
    // CREATE_NEW fails on an existing file, and share mode 0 keeps others from opening it until it
    // is closed.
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
    // The call comes before && ok, so flush and close run even after an earlier step failed.
    ok = FlushFileBuffers(file) != 0 && ok;
    ok = CloseHandle(file) != 0 && ok;
    if (!ok) {
        // A file left incomplete is removed, so a later call can create it again.
        DeleteFileW(widePath.c_str());
    }
    return ok;
}

} // namespace platform
