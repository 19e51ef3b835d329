#include "Win32InstallerFiles.h"

#include <algorithm>
#include <cctype>

#include <windows.h>

namespace platform::win32 {
namespace {

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What "*.ext" asks of a long name; other patterns are left to the system alone.
bool matchesLongName(const std::string& name, const std::string& pattern)
{
    if (pattern.size() < 2 || pattern.front() != '*' || pattern.find_first_of("*?", 1) != std::string::npos) {
        return true;
    }
    const std::string suffix = lowerCase(pattern.substr(1));
    const std::string lower = lowerCase(name);
    return lower.size() >= suffix.size() &&
           lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Opens the file for writing and flushes it.
bool flushToDisk(const std::string& path)
{
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
}

// CopyFileA keeps the source's read-only attribute: a font installed from a CD could then be neither
// replaced nor removed by a later run. The system's copy is writable, as on every other system.
bool makeWritable(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    return (attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
           SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
}

} // namespace

std::string Win32InstallerFiles::currentDirectory() const
{
    std::string folder(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0) {
            return ".";
        }
        if (length < folder.size()) {
            folder.resize(length);
            return folder;
        }
        folder.resize(length); // the size it needs, its NUL included
    }
}

std::vector<std::string> Win32InstallerFiles::findFiles(const std::string& folder,
                                                        const std::string& pattern) const
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + '\\' + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            matchesLongName(found.cFileName, pattern)) {
            names.emplace_back(found.cFileName);
        }
    } while (FindNextFileA(search, &found) != 0);
    FindClose(search);
    return names;
}

bool Win32InstallerFiles::copyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    if (CopyFileA(from.c_str(), to.c_str(), failIfExists ? TRUE : FALSE) == 0) {
        return false;
    }
    copiesSynced_ = makeWritable(to) && flushToDisk(to) && copiesSynced_;
    return true;
}

bool Win32InstallerFiles::syncCopies()
{
    const bool synced = copiesSynced_;
    copiesSynced_ = true;
    return synced;
}

bool Win32InstallerFiles::deleteFile(const std::string& path)
{
    return DeleteFileA(path.c_str()) != 0;
}

} // namespace platform::win32
