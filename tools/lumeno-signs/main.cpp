// lumeno-signs: makes, exports, checks and shows sign databases for the people who maintain them.

#include "SignsCommand.h"
#include "platform/posix/PosixFileStore.h"

#include <clocale>
#include <iostream>

int main(int argc, char* argv[])
{
    (void)std::setlocale(LC_ALL, "");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return signs::runSignsCommand(
        arguments, {platform::executableFolder(), std::cout, std::cerr, signs::systemRandom()});
}
