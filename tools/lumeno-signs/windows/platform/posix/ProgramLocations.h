#pragma once

// lumeno-signs names the POSIX backends; on Windows the Win32 ones stand in their place.
#include "platform/win32/Win32ProgramLocations.h"
