#pragma once

#include "platform/Registry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::posix {

// A small persistent registry: one text file per hive, in the REGEDIT4 export format, in `folder`.
// On first use it is made with the user's fonts folder (value "Fonts" of the shell folders) and an
// empty list of installed fonts. A hive with an open key stays loaded and locked (flock on a lock file
// beside it) so other processes wait; it is written whole, once, when flushed or when its last key
// closes. Lines it does not understand (other value types, comments, other keys) stay as they were. A
// hive that cannot be written cannot be opened with full access.
class PosixRegistry final : public Registry
{
public:
    PosixRegistry(std::string folder, std::string userFontsFolder);
    ~PosixRegistry() override;
    PosixRegistry(const PosixRegistry&) = delete;
    PosixRegistry& operator=(const PosixRegistry&) = delete;

    std::optional<RegistryKey> openKey(RegistryRoot root, const std::string& subKey) override;
    void closeKey(RegistryKey key) override;
    std::optional<std::string> queryValue(RegistryKey key, const std::string& name,
                                          std::size_t capacity) override;
    bool setValue(RegistryKey key, const std::string& name, const std::string& data) override;
    bool deleteValue(RegistryKey key, const std::string& name) override;
    bool flush(RegistryKey key) override;

    static std::string hiveName(RegistryRoot root);
    std::string hivePath(RegistryRoot root) const;

private:
    struct Line
    {
        std::string text;                // as it stands in the file, without its line end
        std::optional<std::string> name; // set for the text values it understands
        std::string data;
    };
    struct Section
    {
        std::string header;              // empty for the lines before the first key
        std::optional<std::string> path; // lower case, for the keys of this hive
        std::vector<Line> lines;
    };
    struct Hive
    {
        int lockFd = -1;
        std::vector<Section> sections;
        std::string lineEnd = "\n";
        bool changed = false;
        int openKeys = 0;
    };
    struct OpenKey
    {
        RegistryRoot root;
        std::string path; // lower case
        bool open = true;
    };

    Hive* acquire(RegistryRoot root);
    void release(RegistryRoot root);
    bool store(RegistryRoot root, Hive& hive) const;
    Section* find(RegistryKey key);
    Hive* hiveOf(RegistryKey key);

    std::string folder_;
    std::string userFontsFolder_;
    std::map<RegistryRoot, Hive> hives_;
    std::vector<OpenKey> open_;
};

} // namespace platform::posix
