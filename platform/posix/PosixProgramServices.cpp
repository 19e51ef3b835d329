#include "PosixProgramServices.h"

#include "PosixFileStore.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

std::string PosixProgramServices::programFolder() const
{
    return executableFolder();
}

void PosixProgramServices::endNow()
{
    (void)std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace platform
