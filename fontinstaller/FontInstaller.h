#pragma once

#include "platform/Dialogs.h"
#include "platform/InstallerFiles.h"
#include "platform/Registry.h"
#include "platform/VersionProbe.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fontinstaller {

struct InstallerPlatform
{
    platform::Registry& registry;
    platform::InstallerFiles& files;
    platform::ProfileFiles& profiles;
    platform::FontResources& fontResources;
    platform::MessageBoxService& messages;
    const platform::VersionProbe& version;
};

// Installs the TrueType fonts of the current directory after removing the older fonts that
// fontinst.inf names. One pass from top to bottom; it speaks only through message boxes.
class FontInstaller
{
public:
    static constexpr std::size_t kPathCapacity = 260;
    static constexpr std::size_t kNameCapacity = 256;

    explicit FontInstaller(InstallerPlatform platform) : platform_(platform) {}

    // The main flow; the process exit code, -1 in every case.
    int Run();

    // The user's fonts folder, always ending with the path separator. 1 on success, 0 on failure.
    int GetFontsFolder(std::string& buffer, std::size_t capacity);
    // Sets up FontsFolder and FontsKey, reporting its own failures. 1 when both are ready.
    int OpenFontsKey();
    void CloseFontsKey();
    int RemoveOlderFonts();
    int InstallFonts();
    // 0 when an entry could not be written; the entries after it are not tried.
    int AddFontSubstitutes(const std::string& family, std::uint32_t codePageRange1);

    std::string FontsFolder;
    std::optional<platform::RegistryKey> FontsKey;

private:
    void message(const std::string& text, const std::string& title,
                 platform::MessageIcon icon = platform::MessageIcon::None);
    std::string inCurrentDirectory(const std::string& name) const;

    InstallerPlatform platform_;
};

} // namespace fontinstaller
