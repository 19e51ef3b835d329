#pragma once

#include "platform/InstallerFiles.h"

namespace platform::win32 {

// AddFontResourceA, and WM_FONTCHANGE posted to every top-level window.
class Win32FontResources final : public FontResources
{
public:
    int addFontResource(const std::string& path) override;
    void postFontChange() override;
};

} // namespace platform::win32
