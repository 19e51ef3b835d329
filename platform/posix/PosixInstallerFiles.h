#pragma once

#include "platform/Dialogs.h"
#include "platform/InstallerFiles.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class PosixInstallerFiles final : public InstallerFiles
{
public:
    char separator() const override { return '/'; }
    std::string currentDirectory() const override;
    // Supports the patterns "*" and "*.extension"; regular files only, in byte order of their names.
    std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern) const override;
    // Through a temporary file beside the destination and a rename: never half a copy.
    bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override;
    // One syncfs for each file system copied into, instead of two fsyncs a copy.
    bool syncCopies() override;
    bool deleteFile(const std::string& path) override;

private:
    std::set<std::string> unsyncedFolders_;
};

// Windows-style profile files. A file named without a folder lives in `systemFolder`. A file being
// written stays loaded and locked (flock on a lock file beside it) until it is flushed, so other
// processes wait; it is then written whole, once.
class IniProfileFiles final : public ProfileFiles
{
public:
    explicit IniProfileFiles(std::string systemFolder) : systemFolder_(std::move(systemFolder)) {}
    ~IniProfileFiles() override;
    IniProfileFiles(const IniProfileFiles&) = delete;
    IniProfileFiles& operator=(const IniProfileFiles&) = delete;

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

// Message boxes for a terminal: "title: text" on standard error; every box counts as answered OK.
class TerminalMessageBoxes final : public MessageBoxService
{
public:
    MessageAnswer show(const std::string& text, const std::string& title, MessageButtons buttons,
                       MessageIcon icon) override;
};

} // namespace platform
