#pragma once

#include "platform/Registry.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// A small persistent registry: one text file per hive, in the REGEDIT4 export format, in `folder`.
// On first use it is made with the user's fonts folder (value "Fonts" of the shell folders) and an
// empty list of installed fonts. Hive files are replaced whole; a hive that cannot be written cannot be
// opened with full access.
class FileRegistry final : public Registry
{
public:
    FileRegistry(std::string folder, std::string userFontsFolder);

    std::optional<RegistryKey> openKey(RegistryRoot root, const std::string& subKey) override;
    void closeKey(RegistryKey key) override;
    std::optional<std::string> queryValue(RegistryKey key, const std::string& name,
                                          std::size_t capacity) override;
    bool setValue(RegistryKey key, const std::string& name, const std::string& data) override;
    bool deleteValue(RegistryKey key, const std::string& name) override;

    static std::string hiveName(RegistryRoot root);
    std::string hivePath(RegistryRoot root) const;

private:
    struct Key
    {
        std::string path; // as first written
        std::vector<std::pair<std::string, std::string>> values;
    };
    using Hive = std::map<std::string, Key>; // by lower-case path

    struct OpenKey
    {
        RegistryRoot root;
        std::string path; // lower case
        bool open = true;
    };

    Hive load(RegistryRoot root) const;
    bool save(RegistryRoot root, const Hive& hive) const;
    void createOnFirstUse();
    Key* find(RegistryKey key, Hive& hive);
    // Loads the key's hive, edits the key and saves the hive when the edit reports a change.
    bool change(RegistryKey key, const std::function<bool(Key&)>& edit);

    std::string folder_;
    std::string userFontsFolder_;
    bool created_ = false;
    std::vector<OpenKey> open_;
};

} // namespace platform
