#include "Win32MessageBoxes.h"

#include "WideText.h"

#include <vector>

#include <windows.h>

namespace platform::win32 {
namespace {

std::wstring fromAnsi(const std::string& text)
{
    if (text.empty()) {
        return {};
    }
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

UINT styleOf(MessageButtons buttons, MessageIcon icon)
{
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
    return style;
}

} // namespace

bool readsRightToLeft(const std::wstring& text)
{
    if (text.empty()) {
        return false;
    }
    std::vector<WORD> types(text.size());
    if (GetStringTypeW(CT_CTYPE2, text.data(), static_cast<int>(text.size()), types.data()) == 0) {
        return false;
    }
    for (const WORD type : types) {
        if (type == C2_RIGHTTOLEFT) {
            return true;
        }
        if (type == C2_LEFTTORIGHT) {
            return false;
        }
    }
    return false;
}

MessageAnswer Win32MessageBoxService::show(const std::string& text, const std::string& title,
                                           MessageButtons buttons, MessageIcon icon)
{
    UINT style = styleOf(buttons, icon);
    int answer = 0;
    if (form_ == TextForm::Ansi) {
        if (readsRightToLeft(fromAnsi(text))) {
            style |= MB_RTLREADING | MB_RIGHT;
        }
        answer = MessageBoxA(nullptr, text.c_str(), title.c_str(), style);
    } else {
        const std::wstring wideText = widen(text);
        if (readsRightToLeft(wideText)) {
            style |= MB_RTLREADING | MB_RIGHT;
        }
        answer = MessageBoxW(nullptr, wideText.c_str(), widen(title).c_str(), style);
    }
    // A box the system could not show counts as cancelled: nothing was agreed to.
    return answer == IDOK ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

} // namespace platform::win32
