#pragma once

#include "platform/InstallerFiles.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::posix {

// Windows-style profile files. A file named without a folder lives in `systemFolder`. A file being
// written stays loaded and locked (flock on a lock file beside it) until it is flushed, so other
// processes wait; it is then written whole, once.
class PosixProfileFiles final : public ProfileFiles
{
public:
    explicit PosixProfileFiles(std::string systemFolder) : systemFolder_(std::move(systemFolder)) {}
    ~PosixProfileFiles() override;
    PosixProfileFiles(const PosixProfileFiles&) = delete;
    PosixProfileFiles& operator=(const PosixProfileFiles&) = delete;

    std::vector<std::string> keysOf(const std::string& file, const std::string& section) override;
    bool writeString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) override;
    bool flush(const std::string& file) override;

private:
    struct Line
    {
        std::string text;
        std::optional<std::string> section; // lower case, for "[section]" lines
        std::string key;                    // lower case, as a reader finds it; comments included
        bool isKey = false;                 // neither blank nor a comment
    };
    struct Open
    {
        int lockFd = -1;
        std::vector<Line> lines;
        bool changed = false;
    };

    std::string pathOf(const std::string& file) const;
    static Line lineOf(std::string text);
    Open* acquire(const std::string& path);

    std::string systemFolder_;
    std::map<std::string, Open> open_; // by path
};

} // namespace platform::posix
