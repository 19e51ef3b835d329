#pragma once

#include "platform/Clock.h"

namespace platform {

class Win32Clock final : public Clock
{
public:
    CivilDate today() const override;
};

} // namespace platform
