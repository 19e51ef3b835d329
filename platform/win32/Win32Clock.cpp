/*
 * Reads today's date from the system's local time.
 */
#include "Win32Clock.h"

#include <windows.h>

namespace platform::win32 {

CivilDate Win32Clock::today() const
{
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay};
}

} // namespace platform::win32
