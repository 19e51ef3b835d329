/*
 * Lists, copies and deletes installer files with POSIX calls. copyFile streams the source into an
 * AtomicFileWriter, commits it without syncing and records the destination's folder in
 * unsyncedFolders_. syncCopies later flushes the file system of each recorded folder once and
 * empties the set, so a caller copies a batch and then calls syncCopies.
 */
#include "PosixInstallerFiles.h"

#include "FileHelpers.h"
#include "PosixFileStore.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace platform::posix {

std::string PosixInstallerFiles::currentDirectory() const
{
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    // When the working folder cannot be read, "." stands for it.
    return error ? std::string(".") : path.string();
}

std::vector<std::string> PosixInstallerFiles::findFiles(const std::string& folder,
                                                        const std::string& pattern) const
{
    // A leading '*' is dropped and the rest lowered: "*.TTF" gives ".ttf", and "*" gives "", which
    // matches every name.
    const std::string suffix = lowerCase(pattern.rfind('*', 0) == 0 ? pattern.substr(1) : pattern);
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code typeError;
        // is_regular_file follows symbolic links, so a link to a file is listed too.
        if (!entry.is_regular_file(typeError)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        const std::string lower = lowerCase(name);
        if (lower.size() >= suffix.size() &&
            lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool PosixInstallerFiles::copyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    if (failIfExists && std::filesystem::exists(to)) {
        return false;
    }
    const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return false;
    }
    posix::AtomicFileWriter destination(to);
    bool ok = destination.isOpen();
    std::array<char, 65536> buffer{};
    while (ok) {
        const ssize_t got = read(source, buffer.data(), buffer.size());
        if (got == 0) {
            break;
        }
        // A read error (got below 0) or a failed write ends the loop with ok false.
        ok = got > 0 && destination.write(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    close(source);
    if (!ok || !destination.commitUnsynced()) {
        return false;
    }
    // A bare name such as "a.ttf" has an empty parent, which syncCopies opens as ".".
    unsyncedFolders_.insert(std::filesystem::path(to).parent_path().string());
    return true;
}

bool PosixInstallerFiles::syncCopies()
{
    bool synced = true;
    for (const std::string& folder : unsyncedFolders_) {
        const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // One failing folder makes the result false, but the remaining folders are still synced,
        // and the set is cleared whatever the result.
        synced = fd >= 0 && syncfs(fd) == 0 && synced;
        if (fd >= 0) {
            close(fd);
        }
    }
    unsyncedFolders_.clear();
    return synced;
}

bool PosixInstallerFiles::deleteFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

} // namespace platform::posix
