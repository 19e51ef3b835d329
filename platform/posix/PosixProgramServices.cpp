/*
 * Holds the program folder, by default the executable's, and the help file path; endNow ends the
 * process at once.
 */
#include "PosixProgramServices.h"

#include "PosixFileStore.h"

#include <cstdio>
#include <cstdlib>

namespace platform::posix {

PosixProgramServices::PosixProgramServices() : programFolder_(posix::executableFolder()) {}

void PosixProgramServices::endNow()
{
    (void)std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace platform::posix
