#pragma once

#include "CivilDate.h"

namespace platform {

// The only place that reads the system clock; logic gets "today" from here so tests can fix it.
class Clock
{
public:
    virtual ~Clock() = default;

    // The current local date.
    virtual CivilDate today() const = 0;
};

} // namespace platform
