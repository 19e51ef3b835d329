/*
 * Prints a message on standard error for a terminal, whatever its buttons or icon, and answers OK.
 */
#include "TerminalMessageBoxes.h"

#include <cstdio>

namespace platform::posix {

MessageAnswer TerminalMessageBoxes::show(const std::string& text, const std::string& title, MessageButtons,
                                         MessageIcon)
{
    std::string body = text;
    // Each CR is erased and the search goes on from the LF now at the same place, so "a\r\nb"
    // becomes "a\nb".
    for (std::size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", at)) {
        body.erase(at, 1);
    }
    (void)std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    return MessageAnswer::Ok;
}

} // namespace platform::posix
