#pragma once

#include "Password.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace signs {

struct CommandContext
{
    std::string toolFolder; // where the password file and the default database are looked for
    std::ostream& out;
    std::ostream& err;
    RandomBelow random;
};

// Runs one command line (without the program name). Returns the exit status: 0 success, 1 failure,
// 2 a command line that cannot be understood. Errors are one line on `err`.
int runSignsCommand(const std::vector<std::string>& arguments, const CommandContext& context);

} // namespace signs
