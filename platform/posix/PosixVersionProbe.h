#pragma once

#include "platform/VersionProbe.h"

namespace platform::posix {

// Reports the NT family at version 6 or later (the kernel's own numbers where they are higher), so the
// program takes translucency as available and leaves it to the window system.
class PosixVersionProbe final : public VersionProbe
{
public:
    std::optional<OsVersionInfo> getVersion(bool extended) const override;
};

} // namespace platform::posix
