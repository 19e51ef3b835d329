#pragma once

#include "platform/Dialogs.h"

namespace platform::win32 {

enum class TextForm
{
    Wide, // the W functions, UTF-16
    Ansi, // the A functions, in the system's ANSI code page
};

// Message boxes without owner. A text that reads right to left is shown with MB_RTLREADING.
class Win32MessageBoxService final : public MessageBoxService
{
public:
    explicit Win32MessageBoxService(TextForm form = TextForm::Wide) : form_(form) {}
    MessageAnswer show(const std::string& text, const std::string& title, MessageButtons buttons,
                       MessageIcon icon) override;

private:
    TextForm form_;
};

} // namespace platform::win32
