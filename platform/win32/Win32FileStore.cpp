/*
 * Reads whole files and writes them through a temporary file beside the target that is swapped in
 * on commit. readWhole opens the file shared for reading, writing and deleting and reads 8 KB at a
 * time until ReadFile returns no bytes. startWriting returns a Win32FileWriter whose constructor
 * checks the folder and the target, removes stale temporaries and creates its own temporary. write
 * appends to that temporary, and commit flushes it, closes it, carries some attributes over and
 * renames it onto the target. Destruction deletes any temporary that was not committed, and once a
 * failure message is set every later write and commit returns false.
 */
#include "Win32FileStore.h"

#include "WideText.h"

#include <array>
#include <atomic>
#include <cwchar>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>

namespace platform::win32 {
namespace {

// Owns one handle and closes it on destruction. INVALID_HANDLE_VALUE marks "none", which is also
// what CreateFileW returns on failure. Copying is deleted so two owners never close the same
// handle.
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
        // Returns true when there was nothing to close. The handle is reset either way, so a
        // second close or the destructor never closes it again.
        const bool closed = !valid() || CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// Only '\' is looked for. For example "C:\a\b.ini" gives "C:\a", "C:\b.ini" (slash at 2) gives
// "C:\", "\b.ini" (slash at 0) gives "\", and "b.ini" gives ".".
std::wstring folderOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        return L".";
    }
    // "C:\name" lives in "C:\", not in "C:" (the drive's current folder).
    return slash == 0 || (slash == 2 && path[1] == L':') ? path.substr(0, slash + 1) : path.substr(0, slash);
}

constexpr std::wstring_view kTemporaryMark = L".lumeno-new-";
constexpr const char* kExists = "it exists";

// The text after the last '\', or the whole path when there is none.
std::wstring nameOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// ".NAME.lumeno-new-" before the process's id: the start of the temporaries' names beside `path`.
std::wstring temporaryPrefix(const std::wstring& path)
{
    return L"." + nameOf(path) + std::wstring(kTemporaryMark);
}

// A failed open counts as gone only for ERROR_INVALID_PARAMETER, meaning no such process. Any
// other failure, such as access denied, counts as running, so that process's temporaries stay.
bool processIsGone(unsigned long pid)
{
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) {
        return GetLastError() == ERROR_INVALID_PARAMETER;
    }
    // A zero wait on a signalled handle means the process has exited, even though its id is still
    // held open.
    const bool gone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return gone;
}

// Removes the temporaries that runs killed while writing `path` left beside it; those of a process
// still running stay.
void removeLeftovers(const std::wstring& folder, const std::wstring& path)
{
    const std::wstring prefix = temporaryPrefix(path);
    const std::wstring inFolder = folder.ends_with(L'\\') ? folder : folder + L"\\";
    WIN32_FIND_DATAW found{};
    // The trailing "*" lists every name that starts with the prefix. When nothing matches, there
    // is nothing to clean.
    const HANDLE search = FindFirstFileW((inFolder + prefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring leftover = found.cFileName;
        wchar_t* end = nullptr;
        // With leftover "<prefix>1234-7", wcstoul reads 1234 and stops at '-', so process 1234 is
        // checked. A name with no digits gives 0 and is skipped, as is one whose number is
        // followed by anything but '-' or the end.
        const unsigned long pid = std::wcstoul(leftover.c_str() + prefix.size(), &end, 10);
        if (pid > 0 && end != nullptr && (*end == L'\0' || *end == L'-') && processIsGone(pid)) {
            // A failed delete is ignored; the leftover stays for a later write to try again.
            DeleteFileW((inFolder + leftover).c_str());
        }
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
}

// Passes at most 1 MiB per WriteFile so the count fits a DWORD, and drops only the bytes actually
// written before looping. On a failed call it returns false at once and leaves GetLastError for
// the caller.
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
    // Opened with no access and with backup semantics, so this only resolves the name. When the
    // path cannot be opened, for example because it does not exist yet, the path is used as given.
    Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        return path;
    }
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // GetFinalPathNameByHandleW returns the length without the NUL when the buffer is big
        // enough, or the size it needs with the NUL when it is not. So length < size means done;
        // otherwise the buffer grows to length + 1 and the call is retried.
        const DWORD length = GetFinalPathNameByHandleW(
            file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return path;
        }
        if (length < buffer.size()) {
            std::wstring resolved(buffer.data(), length);
            // Without the "\\?\" prefix, as the other calls take the path.
            if (resolved.starts_with(L"\\\\?\\UNC\\")) {
                // "\\?\UNC\server\share\f" minus its first 8 characters is "server\share\f", which
                // becomes "\\server\share\f".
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
    const std::wstring wide = widePath(path);
    Handle file(wide.empty() ? INVALID_HANDLE_VALUE
                             : CreateFileW(wide.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        // Only a missing file or folder gives NotFound; any other error, such as a sharing or
        // access refusal, gives Failed.
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? ReadStatus::NotFound : ReadStatus::Failed, {}};
    }
    FileContents contents{ReadStatus::Ok, {}};
    std::array<char, 8192> buffer{};
    for (;;) {
        DWORD got = 0;
        if (ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) == 0) {
            // A read error partway through drops the bytes already read.
            return {ReadStatus::Failed, {}};
        }
        // ReadFile reports end of file as success with zero bytes.
        if (got == 0) {
            return contents;
        }
        contents.bytes.append(buffer.data(), got);
    }
}

namespace {

// target_ is the name that gets the content, temporary_ is non-empty while a temporary exists that
// this writer must delete, and file_ stays open until commit or discard. A non-empty failure_
// stops all further work.
class Win32FileWriter final : public FileWriter
{
public:
    Win32FileWriter(const std::string& path, WriteMode mode) : mode_(mode) { open(path); }
    ~Win32FileWriter() override { discard(); }
    Win32FileWriter(const Win32FileWriter&) = delete;
    Win32FileWriter& operator=(const Win32FileWriter&) = delete;

    bool write(std::string_view bytes) override
    {
        // Also covers writes after commit, when file_ is already closed.
        if (file_ == INVALID_HANDLE_VALUE || !failure_.empty()) {
            return false;
        }
        if (!writeAll(file_, bytes)) {
            fail(GetLastError());
        }
        return failure_.empty();
    }

    bool commit() override
    {
        // An empty write only checks that the writer is still usable.
        if (!write({})) {
            return false;
        }
        DWORD error = ERROR_SUCCESS;
        if (FlushFileBuffers(file_) == 0) {
            error = GetLastError();
        }
        // The error from closing is kept only when the flush succeeded, so the first error wins.
        // The exchange leaves file_ invalid, so discard does not close it a second time.
        if (CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE)) == 0 && error == ERROR_SUCCESS) {
            error = GetLastError();
        }
        if (error == ERROR_SUCCESS && exists_) {
            // ReplaceFileW keeps them on Windows but not under Wine: the new file takes them beforehand.
            constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                    FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
            if ((attributes_ & kKept) != 0 &&
                SetFileAttributesW(temporary_.c_str(), attributes_ & kKept) == 0) {
                error = GetLastError();
            }
        }
        // open already refused an existing target; this move fails if the name was taken since,
        // and fail turns that error into kExists.
        if (error == ERROR_SUCCESS && mode_ == WriteMode::CreateOnly) {
            // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
            if (MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH) == 0) {
                error = GetLastError();
            }
        } else if (error == ERROR_SUCCESS) {
            // ReplaceFileW is tried only when the target existed at open. When it fails, or the
            // target was new, the temporary is moved over the name instead.
            const bool replaced =
                exists_ && ReplaceFileW(target_.c_str(), temporary_.c_str(), nullptr,
                                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
            if (!replaced && MoveFileExW(temporary_.c_str(), target_.c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
                error = GetLastError();
            }
        }
        // On any error the temporary is deleted.
        if (error != ERROR_SUCCESS) {
            fail(error);
            discard();
            return false;
        }
        // Nothing is left for the destructor's discard to delete.
        temporary_.clear();
        return true;
    }

    std::string failure() const override { return failure_; }

private:
    // Checks run in order and the first failure sets failure_ and stops, leaving no temporary.
    // Links are followed only in Replace mode, so in CreateOnly a link at the name counts as
    // existing.
    void open(const std::string& path)
    {
        const std::wstring given = widePath(path);
        if (given.empty()) {
            failure_ = "the path is not valid UTF-8";
            return;
        }
        target_ = mode_ == WriteMode::Replace ? finalPath(given) : given;
        const std::wstring folder = folderOf(target_);
        // Only existence and the folder flag are checked here; a folder's read-only attribute is
        // not consulted.
        const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
        if (folderAttributes == INVALID_FILE_ATTRIBUTES) {
            failure_ = "the folder " + narrow(folder) + ": " + systemMessage(GetLastError());
            return;
        }
        if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            failure_ = narrow(folder) + " is not a folder";
            return;
        }
        attributes_ = GetFileAttributesW(target_.c_str());
        exists_ = attributes_ != INVALID_FILE_ATTRIBUTES;
        if (exists_ && mode_ == WriteMode::CreateOnly) {
            failure_ = kExists;
            return;
        }
        if (exists_ && (attributes_ & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            failure_ = "it is not a regular file";
            return;
        }
        if (exists_ && (attributes_ & FILE_ATTRIBUTE_READONLY) != 0) {
            failure_ = "it is read-only";
            return;
        }

        // Runs before this writer's temporary is named. Its own process is running, so temporaries
        // from the same process stay.
        removeLeftovers(folder, target_);
        // One counter is shared by every writer in the process, and being atomic, two threads get
        // different numbers. With the process id, successive names end "1234-0", "1234-1".
        static std::atomic<unsigned> counter{0};
        temporary_ = (folder.ends_with(L'\\') ? folder : folder + L"\\") + temporaryPrefix(target_) +
                     std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
        // CREATE_NEW refuses an existing name rather than reusing it, and sharing 0 keeps others
        // from opening the file while it is written.
        file_ = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
        if (file_ == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // Cleared so discard never deletes a file this writer did not create.
            temporary_.clear();
            failure_ = "the folder " + narrow(folder) + ": " + systemMessage(error);
        }
    }

    void fail(DWORD error)
    {
        // A name-taken error reads as kExists only in CreateOnly mode; every other error gets the
        // system's message.
        const bool taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
        failure_ = mode_ == WriteMode::CreateOnly && taken ? kExists : systemMessage(error);
    }

    // Both the handle and the name are reset, so a second call does nothing.
    void discard()
    {
        if (file_ != INVALID_HANDLE_VALUE) {
            CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
        }
        if (!temporary_.empty()) {
            DeleteFileW(temporary_.c_str());
            temporary_.clear();
        }
    }

    WriteMode mode_;
    std::wstring target_;
    std::wstring temporary_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    DWORD attributes_ = INVALID_FILE_ATTRIBUTES;
    bool exists_ = false;
    std::string failure_;
};

} // namespace

std::unique_ptr<FileWriter> Win32FileStore::startWriting(const std::string& path, WriteMode mode)
{
    // Failures in opening are not thrown; the writer carries them in failure(), and its write and
    // commit return false.
    return std::make_unique<Win32FileWriter>(path, mode);
}

} // namespace platform::win32
