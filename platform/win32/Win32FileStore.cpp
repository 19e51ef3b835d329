#include "Win32FileStore.h"

#include "WideText.h"

#include <array>
#include <vector>

#include <windows.h>

namespace platform {
namespace {

using win32::systemMessage;

class Handle
{
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close()
    {
        const bool closed = !valid() || CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

std::wstring folderOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        return L".";
    }
    // "C:\name" lives in "C:\", not in "C:" (the drive's current folder).
    return slash == 0 || (slash == 2 && path[1] == L':') ? path.substr(0, slash + 1) : path.substr(0, slash);
}

bool writeAll(HANDLE file, std::string_view bytes)
{
    constexpr std::size_t kChunk = 1 << 20;
    while (!bytes.empty()) {
        const DWORD wanted = static_cast<DWORD>(bytes.size() < kChunk ? bytes.size() : kChunk);
        DWORD written = 0;
        if (WriteFile(file, bytes.data(), wanted, &written, nullptr) == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// The file an existing path ends at after its links, so a link stays and its target gets the content;
// the path as it is when it names no file yet.
std::wstring finalPath(const std::wstring& path)
{
    Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        return path;
    }
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return path;
        }
        if (length < buffer.size()) {
            std::wstring resolved(buffer.data(), length);
            // Without the "\\?\" prefix, as the other calls take the path.
            if (resolved.starts_with(L"\\\\?\\UNC\\")) {
                return L"\\\\" + resolved.substr(8);
            }
            return resolved.starts_with(L"\\\\?\\") ? resolved.substr(4) : resolved;
        }
        buffer.resize(length + 1u);
    }
}

} // namespace

FileContents Win32FileStore::readWhole(const std::string& path) const
{
    const std::wstring wide = win32::widePath(path);
    Handle file(wide.empty() ? INVALID_HANDLE_VALUE
                             : CreateFileW(wide.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? ReadStatus::NotFound : ReadStatus::Failed, {}};
    }
    FileContents contents{ReadStatus::Ok, {}};
    std::array<char, 8192> buffer{};
    for (;;) {
        DWORD got = 0;
        if (ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) == 0) {
            return {ReadStatus::Failed, {}};
        }
        if (got == 0) {
            return contents;
        }
        contents.bytes.append(buffer.data(), got);
    }
}

bool Win32FileStore::replaceWhole(const std::string& path, std::string_view bytes)
{
    lastFailure_.clear();
    const std::wstring given = win32::widePath(path);
    if (given.empty()) {
        lastFailure_ = "the path is not valid UTF-8";
        return false;
    }
    const std::wstring target = finalPath(given);
    const std::wstring folder = folderOf(target);
    const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES) {
        lastFailure_ = "the folder " + win32::narrow(folder) + ": " + systemMessage(GetLastError());
        return false;
    }
    if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        lastFailure_ = win32::narrow(folder) + " is not a folder";
        return false;
    }
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        lastFailure_ = "it is not a regular file";
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        lastFailure_ = "it is read-only";
        return false;
    }

    // GetTempFileNameW makes the file, with a name no other writer has, beside the target.
    std::vector<wchar_t> temporary(MAX_PATH + 1);
    if (GetTempFileNameW(folder.c_str(), L"lmn", 0, temporary.data()) == 0) {
        lastFailure_ = "the folder " + win32::narrow(folder) + ": " + systemMessage(GetLastError());
        return false;
    }
    const std::wstring temporaryPath(temporary.data());
    DWORD error = ERROR_SUCCESS;
    {
        Handle file(CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() || !writeAll(file.get(), bytes) || FlushFileBuffers(file.get()) == 0) {
            error = GetLastError();
        }
        if (!file.close() && error == ERROR_SUCCESS) {
            error = GetLastError();
        }
    }
    if (error == ERROR_SUCCESS && exists) {
        // ReplaceFileW keeps them on Windows but not under Wine: the new file takes them beforehand.
        constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if ((attributes & kKept) != 0 && SetFileAttributesW(temporaryPath.c_str(), attributes & kKept) == 0) {
            error = GetLastError();
        }
    }
    if (error == ERROR_SUCCESS) {
        const bool replaced = exists && ReplaceFileW(target.c_str(), temporaryPath.c_str(), nullptr,
                                                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
        if (!replaced && MoveFileExW(temporaryPath.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
            error = GetLastError();
        }
    }
    if (error != ERROR_SUCCESS) {
        DeleteFileW(temporaryPath.c_str());
        lastFailure_ = systemMessage(error);
        return false;
    }
    return true;
}

} // namespace platform
