#pragma once

#include "TextForm.h"
#include "platform/Dialogs.h"

namespace platform::win32 {

// Message boxes without owner, through MessageBoxW or MessageBoxA. A text whose first letter reads right
// to left is shown with MB_RTLREADING and right-aligned, as the Qt boxes lay it out.
class Win32MessageBoxService final : public MessageBoxService
{
public:
    explicit Win32MessageBoxService(TextForm form = TextForm::Wide) : form_(form) {}
    MessageAnswer show(const std::string& text, const std::string& title, MessageButtons buttons,
                       MessageIcon icon) override;

private:
    TextForm form_;
};

// Whether the first character of strong direction reads right to left (Arabic, Hebrew); the text in
// UTF-16, or in the system's ANSI code page.
bool readsRightToLeft(const std::wstring& text);
bool readsRightToLeft(const std::string& ansiText);

// The MessageBox style: the buttons and the icon, and for a text that reads right to left
// MB_RTLREADING | MB_RIGHT.
unsigned int messageBoxStyle(MessageButtons buttons, MessageIcon icon, bool rightToLeft);

} // namespace platform::win32
