#pragma once

#include "platform/InstallerFiles.h"

#include <set>
#include <string>

namespace platform::fontconfig {

// Installed fonts through fontconfig. Programs find fonts through each folder's cache, so adding a font
// only notes its folder; the font-change notice rescans those folders once and writes their caches, and
// every other program sees the fonts on its next look. Adding each font to this short-lived process as
// well would read every font twice.
class FontconfigResources final : public FontResources
{
public:
    int addFontResource(const std::string& path) override;
    void postFontChange() override;

private:
    std::set<std::string> changedFolders_;
};

} // namespace platform::fontconfig
