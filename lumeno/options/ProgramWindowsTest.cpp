/*
 * Tests how ProgramWindows wires a sign view and an options dialog to their logic, using recording
 * test doubles in place of real windows and platform services. The fixture builds every service
 * ProgramWindows needs and hands it the test's log, so each view action shows up there in order. A
 * right-click on the sign view's label opens the options dialog. The dialog double counts how many
 * times it is built and writes its show, bring-to-front and close calls to that same log. The test
 * can then check the dialog is built lazily, built once, and closed on cancel.
 */
#include "ProgramWindows.h"

#include "lumeno/settings/testing/SettingsInMemory.h"
#include "lumeno/signwindow/testing/RecordingSignWindowView.h"
#include "platform/testing/Fakes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

using namespace platform::testing;

// Keeps the events it is attached to, so the test can fire events as the real sign window would.
class SignView final : public lumeno::testing::RecordingSignWindowView
{
public:
    using RecordingSignWindowView::RecordingSignWindowView;
    void attach(SignWindowEvents& attached) { events = &attached; }
    SignWindowEvents* events = nullptr;
};

// Made by the windows themselves, so it counts itself and logs to the test's list.
class OptionsDialogView final : public OptionsView
{
public:
    // Counts constructions so the test can tell whether ProgramWindows reused the dialog or built
    // a new one.
    OptionsDialogView() { ++made; }
    void attach(OptionsEvents& attached) { events = &attached; }

    void setCheck1(int) override {}
    int check1() const override { return 0; }
    void setListItems(OptionsList, const std::vector<std::string>&) override {}
    void setListText(OptionsList, const std::string&) override {}
    std::string listText(OptionsList) const override { return {}; }
    void setSwatchColour(int, std::uint32_t) override {}
    std::uint32_t swatchColour(int) const override { return 0; }
    // Writes to the static log, which must point at the fixture's vector before the first dialog
    // is built.
    void show() override { log->push_back("options show"); }
    void bringToFront() override { log->push_back("options to front"); }
    void close() override { log->push_back("options close"); }

    OptionsEvents* events = nullptr;
    // Static because ProgramWindows builds the dialog itself, so the test cannot reach the
    // instance until after it exists.
    static inline int made = 0;
    static inline std::vector<std::string>* log = nullptr;
};

// Every dialog returns its initial value, as if the user accepted without changing anything.
class NoDialogs final : public platform::ColorDialog, public platform::FontDialog
{
public:
    std::uint32_t showColor(std::uint32_t initial, std::uint32_t) override { return initial; }
    platform::FontChoice showFont(const platform::FontChoice& initial, std::uint32_t) override
    {
        return initial;
    }
};

class UnknownVersion final : public platform::VersionProbe
{
public:
    // Reports no OS version, so any version-dependent path takes its unknown branch.
    std::optional<platform::OsVersionInfo> getVersion(bool) const override { return std::nullopt; }
};

class ProgramWindowsTest : public ::testing::Test, protected lumeno::testing::SettingsInMemory
{
protected:
    // Resets the static counter and log target for each test, since static members outlive a
    // single fixture.
    ProgramWindowsTest()
    {
        OptionsDialogView::made = 0;
        OptionsDialogView::log = &log;
    }

    std::vector<std::string> log;
    FakeConnection connection;
    DaySign daySign{connection, clock};
    NoDialogs dialogs;
    FakeMessageBoxes messages;
    UnknownVersion version;
    FakeProgramServices program;
    // The log member is declared above this one, so it already exists when ProgramWindows receives
    // it.
    ProgramWindows<SignView, OptionsDialogView> windows{
        {settings, fonts, ini, daySign, dialogs, dialogs, messages, version, program}, log};
};

TEST_F(ProgramWindowsTest, EachViewReachesItsLogicAndTheOptionsDialogIsMadeOnce)
{
    EXPECT_EQ(windows.signView().events, &windows.form1());
    // The dialog must not exist before any event asks for it.
    EXPECT_EQ(windows.optionsView(), nullptr) << "made on its first opening";

    windows.signView().events->Label1_MouseDown(mouse::kRightButton, 0, 0, 0);
    OptionsDialogView* dialog = windows.optionsView();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->events, nullptr);
    // A second right-click while the dialog is open should reuse it and bring it to the front.
    windows.signView().events->Label1_MouseDown(mouse::kRightButton, 0, 0, 0);
    EXPECT_EQ(windows.optionsView(), dialog);
    EXPECT_EQ(OptionsDialogView::made, 1);

    // Cancel must end with the dialog's close call being logged.
    dialog->events->Command1_Click(); // cancel
    // Each right-click logs a pointer move before the dialog entry: show the first time, to front
    // the second time, then close from cancel.
    EXPECT_EQ(log, (std::vector<std::string>{"pointer move", "options show", "pointer move",
                                             "options to front", "options close"}));
}

} // namespace
} // namespace lumeno
