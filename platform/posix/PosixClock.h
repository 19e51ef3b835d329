#pragma once

#include "platform/Clock.h"

namespace platform {

class PosixClock final : public Clock
{
public:
    CivilDate today() const override;
};

} // namespace platform
