#include "Win32MessageBoxes.h"

#include "WideText.h"

#include <future>

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

TEST(Win32MessageBoxesTest, TheFirstLetterOfStrongDirectionDecides)
{
    struct Case
    {
        std::wstring text;
        bool rightToLeft;
    };
    const Case cases[] = {
        {L"", false},
        {L"Fonts are now installed.", false},
        {L"\u0644\u0627 \u062a\u0648\u062c\u062f", true},              // Arabic
        {L"\u05e9\u05dc\u05d5\u05dd", true},                           // Hebrew
        {L"12 (\u0627\u0644\u062e\u0637) Velmora.mdb", true},          // digits and brackets have none
        {L"\u0661\u0662 \u0627\u0644\u062e\u0637", true},              // Arabic-Indic digits first
        {L"Velmora.mdb \u0644\u0627 \u062a\u0648\u062c\u062f", false}, // a file name first
        {L"123 ...", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readsRightToLeft(c.text), c.rightToLeft) << narrow(c.text);
    }
}

// The values the programs' boxes are known by: 33 for the database question, 0x30 for the installer's
// warning, 0 for a plain box; right to left adds MB_RTLREADING (0x100000) and MB_RIGHT (0x80000).
TEST(Win32MessageBoxesTest, StyleValues)
{
    struct Case
    {
        MessageButtons buttons;
        MessageIcon icon;
        bool rightToLeft;
        unsigned int style;
    };
    const Case cases[] = {
        {MessageButtons::OkCancel, MessageIcon::Question, false, 33},
        {MessageButtons::OkCancel, MessageIcon::Question, true, 33 | 0x180000},
        {MessageButtons::Ok, MessageIcon::Warning, false, 0x30},
        {MessageButtons::Ok, MessageIcon::Warning, true, 0x30 | 0x180000},
        {MessageButtons::Ok, MessageIcon::None, false, 0},
        {MessageButtons::Ok, MessageIcon::None, true, 0x180000},
        {MessageButtons::OkCancel, MessageIcon::None, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messageBoxStyle(c.buttons, c.icon, c.rightToLeft), c.style)
            << static_cast<int>(c.buttons) << " " << static_cast<int>(c.icon) << " " << c.rightToLeft;
    }
}

// What a box showed, read from its window while it waits for an answer.
struct ShownBox
{
    std::wstring text;
    bool hasCancel = false;
};

// Shows the box on another thread, reads it, then presses `button`; the answer and what was shown.
std::pair<MessageAnswer, ShownBox> showAndPress(Win32MessageBoxService& service, const std::string& text,
                                                const std::string& title, const std::wstring& wideTitle,
                                                MessageButtons buttons, int button)
{
    auto answer =
        std::async(std::launch::async, [&] { return service.show(text, title, buttons, MessageIcon::None); });
    ShownBox shown;
    HWND box = nullptr;
    for (int wait = 0; wait < 500 && box == nullptr; ++wait) {
        box = FindWindowW(L"#32770", wideTitle.c_str());
        if (box == nullptr) {
            Sleep(20);
        }
    }
    if (box == nullptr) {
        ADD_FAILURE() << "no message box came up";
        return {MessageAnswer::Cancel, shown}; // the box may still come up; the wait below would hang
    }
    const HWND label = GetDlgItem(box, 0xFFFF); // the static text of a message box
    std::wstring textShown(static_cast<std::size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
    textShown.resize(static_cast<std::size_t>(
        GetWindowTextW(label, textShown.data(), static_cast<int>(textShown.size()))));
    shown.text = textShown;
    shown.hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    return {answer.get(), shown};
}

TEST(Win32MessageBoxesTest, ShowsTextAndTitleInEitherFormAndGivesTheAnswer)
{
    const std::string arabic = "\xd9\x84\xd8\xa7 \xd8\xaa\xd9\x88\xd8\xac\xd8\xaf"; // UTF-8
    struct Case
    {
        TextForm form;
        std::string text;
        std::string title;
        std::wstring wideText;
        std::wstring wideTitle;
        MessageButtons buttons;
        int pressed;
        MessageAnswer answer;
    };
    const Case cases[] = {
        {TextForm::Wide, "Line one\r\nLine two", "Lumeno box", L"Line one\r\nLine two", L"Lumeno box",
         MessageButtons::Ok, IDOK, MessageAnswer::Ok},
        {TextForm::Wide, arabic, "\xd9\x84\xd9\x88\xd9\x85\xd9\x8a\xd9\x86\xd9\x88",
         L"\u0644\u0627 \u062a\u0648\u062c\u062f", L"\u0644\u0648\u0645\u064a\u0646\u0648",
         MessageButtons::OkCancel, IDCANCEL, MessageAnswer::Cancel},
        {TextForm::Wide, arabic, "Lumeno question", L"\u0644\u0627 \u062a\u0648\u062c\u062f",
         L"Lumeno question", MessageButtons::OkCancel, IDOK, MessageAnswer::Ok},
        // Code page 1252 text, as the installer has a font's name.
        {TextForm::Ansi, "Caf\xe9 Sans font already installed.", "Installing fonts",
         L"Caf\u00e9 Sans font already installed.", L"Installing fonts", MessageButtons::Ok, IDOK,
         MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Win32MessageBoxService service(c.form);
        const auto [answer, shown] =
            showAndPress(service, c.text, c.title, c.wideTitle, c.buttons, c.pressed);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(shown.text, c.wideText);
        EXPECT_EQ(shown.hasCancel, c.buttons == MessageButtons::OkCancel);
    }
}

} // namespace
} // namespace platform::win32
