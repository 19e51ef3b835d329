/*
 * Before writing a file, makes the folders on its path, then hands the write to the wrapped files_
 * store with the same path and mode.
 */
#include "platform/ProgramLocations.h"

namespace platform {
namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "/\\"; // Windows takes either
#else
constexpr const char* kSeparators = "/";
#endif

} // namespace

std::unique_ptr<FileWriter> FolderMakingFileStore::startWriting(const std::string& path, WriteMode mode)
{
    // "a/b/c.txt" makes "a/b" first. A path whose only separator is its first character, or that
    // has none, makes no folders. The folder result is discarded, and the write goes ahead either
    // way.
    if (const std::size_t slash = path.find_last_of(kSeparators); slash != std::string::npos && slash > 0) {
        (void)makePrivateFolders(path.substr(0, slash));
    }
    return files_.startWriting(path, mode);
}

} // namespace platform
