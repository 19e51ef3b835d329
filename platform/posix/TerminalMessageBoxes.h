#pragma once

#include "platform/Dialogs.h"

#include <string>

namespace platform::posix {

// Message boxes for a terminal: "title: text" on standard error; every box counts as answered OK.
class TerminalMessageBoxes final : public MessageBoxService
{
public:
    MessageAnswer show(const std::string& text, const std::string& title, MessageButtons buttons,
                       MessageIcon icon) override;
};

} // namespace platform::posix
