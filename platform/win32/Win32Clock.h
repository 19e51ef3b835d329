/*
 * A Clock whose date is the system's local date.
 */
#pragma once

#include "platform/Clock.h"

namespace platform::win32 {

class Win32Clock final : public Clock
{
public:
    CivilDate today() const override;
};

} // namespace platform::win32
