// publishFile on Windows, where a file cannot be written before it has a name: the bytes go to a named
// temporary file beside the target, which MoveFileExW then moves into place.
#include "NewFile.h"
#include "platform/win32/WideText.h"

#include <string_view>

#include <windows.h>

namespace signs {
namespace {

using platform::win32::widePath;

// Part of the temporary name ".NAME.lumeno-signs-PID" that removeLeftovers looks for.
constexpr std::wstring_view kTemporaryMark = L".lumeno-signs-";

std::string failure(const std::string& path, unsigned long error)
{
    return "\"" + path + "\" cannot be written: " + platform::win32::systemMessage(error);
}

// OpenProcess fails with ERROR_INVALID_PARAMETER when no process has this id; any other failure,
// such as denied access, counts as alive. A handle that is already signaled belongs to a process
// that has exited.
bool processIsGone(unsigned long pid)
{
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) {
        return GetLastError() == ERROR_INVALID_PARAMETER;
    }
    const bool gone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return gone;
}

// Removes what a killed earlier run left beside the target (".NAME.lumeno-signs-PID"); another run's
// file in use stays.
void removeLeftovers(const std::wstring& folder, const std::wstring& name)
{
    const std::wstring prefix = L"." + name + std::wstring(kTemporaryMark);
    WIN32_FIND_DATAW found{};
    // For "a.mdb" with no folder the pattern is ".\.a.mdb.lumeno-signs-*".
    const HANDLE search = FindFirstFileW((folder + L"\\" + prefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring leftover = found.cFileName;
        wchar_t* end = nullptr;
        const unsigned long pid = std::wcstoul(leftover.c_str() + prefix.size(), &end, 10);
        // Only a nonzero id followed by nothing else counts.
        if (pid > 0 && end != nullptr && *end == L'\0' && processIsGone(pid)) {
            DeleteFileW((folder + L"\\" + leftover).c_str());
        }
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
}

bool writeAll(HANDLE file, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        // Each call writes at most 1 << 20 bytes (1 MiB), which keeps the count within a DWORD
        // however large the span.
        const DWORD wanted = static_cast<DWORD>(bytes.size() < (1u << 20) ? bytes.size() : (1u << 20));
        DWORD written = 0;
        // A write of 0 bytes ends the loop as failure instead of repeating forever.
        if (WriteFile(file, bytes.data(), wanted, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        bytes = bytes.subspan(written);
    }
    // Flushes so the data is on disk before the move gives it the target's name.
    return FlushFileBuffers(file) != 0;
}

} // namespace

std::string publishFile(const std::string& pathText, std::span<const std::uint8_t> bytes, bool replace)
{
    const std::wstring path = widePath(pathText);
    // Only the last backslash splits folder from name; with none, the file is taken to be in the
    // current folder ".".
    const std::size_t slash = path.find_last_of(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    removeLeftovers(folder, name);

    const std::wstring temporary =
        folder + L"\\." + name + std::wstring(kTemporaryMark) + std::to_wstring(GetCurrentProcessId());
    // A file left by an earlier process with this same id would make CREATE_NEW fail, so it is
    // deleted first.
    DeleteFileW(temporary.c_str());
    const HANDLE file =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return failure(pathText, GetLastError());
    }
    const bool written = writeAll(file, bytes);
    // Read before CloseHandle, which may change the last error.
    const unsigned long writeError = GetLastError();
    CloseHandle(file);
    if (!written) {
        DeleteFileW(temporary.c_str());
        return failure(pathText, writeError);
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken: nothing is overwritten.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExW(temporary.c_str(), path.c_str(), flags) == 0) {
        const unsigned long error = GetLastError();
        DeleteFileW(temporary.c_str());
        // A taken name can come back as either code; both give the plain "exists" text.
        if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
            return "\"" + pathText + "\" exists";
        }
        return failure(pathText, error);
    }
    return {};
}

} // namespace signs
