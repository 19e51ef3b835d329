#pragma once

#include "TextForm.h"
#include "platform/VersionProbe.h"

namespace platform::win32 {

// GetVersionExW or GetVersionExA. Since Windows 8.1 the system reports the true version only to a program
// whose manifest names that version among its supportedOS entries; otherwise it reports 6.2 (Windows 8).
class Win32VersionProbe final : public VersionProbe
{
public:
    explicit Win32VersionProbe(TextForm form = TextForm::Wide) : form_(form) {}
    std::optional<OsVersionInfo> getVersion(bool extended) const override;

private:
    TextForm form_;
};

} // namespace platform::win32
