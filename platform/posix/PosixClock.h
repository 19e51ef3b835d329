/*
 * Declares the POSIX Clock, whose only member returns today's date as a CivilDate.
 */
#pragma once

#include "platform/Clock.h"

namespace platform::posix {

class PosixClock final : public Clock
{
public:
    CivilDate today() const override;
};

} // namespace platform::posix
