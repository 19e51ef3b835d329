/*
 * Shows ownerless Win32 message boxes and works out their style flags. show picks MessageBoxA or
 * MessageBoxW by the service's text form. It checks the text's direction with the matching
 * readsRightToLeft overload and passes the result to messageBoxStyle, which combines the button,
 * icon and reading-order flags. The direction check classifies each character with GetStringType's
 * CT_CTYPE2, and the first character of strong direction decides.
 */
#include "Win32MessageBoxes.h"

#include "WideText.h"

#include <vector>

#include <windows.h>

namespace platform::win32 {
namespace {

// Characters of weak or no direction, such as digits, spaces and brackets, are passed over. A text
// with no strong character counts as left to right.
bool firstStrongIsRightToLeft(const std::vector<WORD>& types)
{
    for (const WORD type : types) {
        if (type == C2_RIGHTTOLEFT || type == C2_LEFTTORIGHT) {
            return type == C2_RIGHTTOLEFT;
        }
    }
    return false;
}

} // namespace

unsigned int messageBoxStyle(MessageButtons buttons, MessageIcon icon, bool rightToLeft)
{
    // Any button choice other than OkCancel gives a plain OK box.
    UINT style = buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK;
    switch (icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Question:
        style |= MB_ICONQUESTION;
        break;
    case MessageIcon::Warning:
        style |= MB_ICONWARNING;
        break;
    }
    if (rightToLeft) {
        style |= MB_RTLREADING | MB_RIGHT;
    }
    return style;
}

bool readsRightToLeft(const std::wstring& text)
{
    // An empty text returns false without calling GetStringTypeW. A failed classification also
    // gives false, so the box is laid out left to right.
    std::vector<WORD> types(text.size());
    return !text.empty() &&
           GetStringTypeW(CT_CTYPE2, text.data(), static_cast<int>(text.size()), types.data()) != 0 &&
           firstStrongIsRightToLeft(types);
}

bool readsRightToLeft(const std::string& ansiText)
{
    // GetStringTypeA reads the bytes in the system default locale's code page, so this overload
    // suits only text already in the ANSI code page.
    std::vector<WORD> types(ansiText.size());
    return !ansiText.empty() &&
           GetStringTypeA(LOCALE_SYSTEM_DEFAULT, CT_CTYPE2, ansiText.data(),
                          static_cast<int>(ansiText.size()), types.data()) != 0 &&
           firstStrongIsRightToLeft(types);
}

MessageAnswer Win32MessageBoxService::show(const std::string& text, const std::string& title,
                                           MessageButtons buttons, MessageIcon icon)
{
    int answer = 0;
    // In the ANSI form the caller's bytes go to MessageBoxA unchanged. The wide form converts both
    // text and title through widen.
    if (form_ == TextForm::Ansi) {
        answer = MessageBoxA(nullptr, text.c_str(), title.c_str(),
                             messageBoxStyle(buttons, icon, readsRightToLeft(text)));
    } else {
        // Direction is judged on the widened text, so a character written as several bytes is
        // classified as one character.
        const std::wstring wideText = widen(text);
        answer = MessageBoxW(nullptr, wideText.c_str(), widen(title).c_str(),
                             messageBoxStyle(buttons, icon, readsRightToLeft(wideText)));
    }
    // A box the system could not show counts as cancelled: nothing was agreed to.
    return answer == IDOK ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

} // namespace platform::win32
