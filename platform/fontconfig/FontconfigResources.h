#pragma once

#include "platform/InstallerFiles.h"

#include <set>
#include <string>

namespace platform {

// Installed fonts through fontconfig: a font added here is usable by this process at once; the
// font-change notice rescans the folders fonts were added to and writes their caches, so every other
// program sees the fonts on its next look.
class FontconfigResources final : public FontResources
{
public:
    int addFontResource(const std::string& path) override;
    void postFontChange() override;

private:
    std::set<std::string> changedFolders_;
};

} // namespace platform
