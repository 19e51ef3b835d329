/*
 * Tests the options dialog's logic against in-memory settings and files, recording views and
 * scripted dialogs. Every recording piece appends to one shared log, so a test checks both what
 * happened and in which order, including the ini write. The fixture reads the default settings
 * first. It then builds a real Form1 and DaySign over fakes and gives Options the same Settings,
 * fonts and ini that the sign window uses.
 */
#include "Options.h"

#include "lumeno/settings/testing/SettingsInMemory.h"
#include "lumeno/signwindow/testing/RecordingSignWindowView.h"
#include "platform/testing/Fakes.h"

#include <algorithm>
#include <map>
#include <utility>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

using namespace platform::testing;
using lumeno::testing::RecordingSignWindowView;

// Keeps the controls' state in maps. listText and swatchColour use at(), so reading a list or
// swatch that was never filled throws instead of returning empty.
class RecordingOptionsView : public OptionsView
{
public:
    explicit RecordingOptionsView(std::vector<std::string>& log) : log_(log) {}

    void setCheck1(int value) override { check = value; }
    int check1() const override { return check; }
    void setListItems(OptionsList list, const std::vector<std::string>& listItems) override
    {
        items[list] = listItems;
    }
    void setListText(OptionsList list, const std::string& text) override
    {
        const auto& listItems = items[list];
        // A text that is not among the items selects nothing and leaves the list empty. That is
        // why showSetting must add an outside value before selecting it.
        selected[list] = std::find(listItems.begin(), listItems.end(), text) != listItems.end() ? text : "";
    }
    std::string listText(OptionsList list) const override { return selected.at(list); }
    void setSwatchColour(int index, std::uint32_t colour) override { swatches[index] = colour; }
    std::uint32_t swatchColour(int index) const override { return swatches.at(index); }
    void show() override { log_.push_back("options show"); }
    void bringToFront() override { log_.push_back("options to front"); }
    void close() override { log_.push_back("options close"); }

    // The value -7 is neither 0 nor 1, so a test can tell whether Form_Load set the box.
    int check = -7;
    std::map<OptionsList, std::vector<std::string>> items;
    std::map<OptionsList, std::string> selected;
    std::map<int, std::uint32_t> swatches;

private:
    std::vector<std::string>& log_;
};

class ScriptedColorDialog : public platform::ColorDialog
{
public:
    std::uint32_t showColor(std::uint32_t initial, std::uint32_t flags) override
    {
        calls.push_back({initial, flags});
        // No answer means a cancel, which returns the initial colour unchanged.
        return answer.value_or(initial);
    }
    std::optional<std::uint32_t> answer; // nothing: cancelled
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
};

class ScriptedFontDialog : public platform::FontDialog
{
public:
    platform::FontChoice showFont(const platform::FontChoice& initial, std::uint32_t flags) override
    {
        presets.push_back(initial);
        lastFlags = flags;
        return answer.value_or(initial);
    }
    std::optional<platform::FontChoice> answer; // nothing: cancelled
    std::vector<platform::FontChoice> presets;
    std::uint32_t lastFlags = 0;
};

// This is where a save writes lumeno.ini; no entry under it means nothing was saved.
constexpr const char* kIni = "/opt/lumeno/lumeno.ini";

class OptionsDialog : public ::testing::Test, protected lumeno::testing::SettingsInMemory
{
protected:
    OptionsDialog()
    {
        files.writeLog = &log; // the save's writes show in the same list as its other steps
        // Reading with no file present yields the defaults the tests expect, such as a white
        // background and "150" in Combo2.
        ini.ReadSettings();
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        const std::string& text = files.files.at(kIni);
        // Splits on CRLF and drops any text after the last one, so file[i] is the ini's line at
        // index i, counting from 0.
        for (std::size_t start = 0, end = 0; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            result.push_back(text.substr(start, end - start));
        }
        return result;
    }

    std::vector<std::string> log;
    FakeConnection connection;
    DaySign daySign{connection, clock};
    RecordingSignWindowView signView{log};
    platform::testing::FakeVersionProbe version;
    FakeProgramServices program;
    // Members are built in declaration order, so each one comes after everything it refers to, and
    // options comes last.
    Form1 form{{settings, fonts, ini, daySign, signView, version, program, {}}};
    RecordingOptionsView view{log};
    ScriptedColorDialog colorDialog;
    ScriptedFontDialog fontDialog;
    FakeMessageBoxes messages;
    Options options{{settings, fonts, ini, form, view, colorDialog, fontDialog, messages, version, program}};
};

TEST_F(OptionsDialog, OpensOnTheDefaultSettings)
{
    options.ShowOrBringToFront();

    EXPECT_EQ(view.check, 0);
    EXPECT_EQ(view.listText(OptionsList::Combo1), "3");
    EXPECT_EQ(view.listText(OptionsList::Combo2), "150");
    EXPECT_EQ(view.items[OptionsList::Combo1], Options::kCombo1Items);
    EXPECT_EQ(view.items[OptionsList::Combo2], Options::kCombo2Items);
    EXPECT_EQ(view.swatches[2], 16777215u) << "white background";
    EXPECT_EQ(view.swatches[0], 0u) << "black text";
    EXPECT_EQ(log, std::vector<std::string>{"options show"});
}

TEST_F(OptionsDialog, ASecondRightPressOnlyBringsItToTheFront)
{
    options.ShowOrBringToFront();
    // Changed on the view only, as a user would before saving.
    view.swatches[2] = 255; // an unsaved choice
    options.ShowOrBringToFront();
    EXPECT_EQ(view.swatches[2], 255u);
    EXPECT_EQ(log, (std::vector<std::string>{"options show", "options to front"}));
}

TEST_F(OptionsDialog, SwatchesOpenTheColourDialogOnTheirColour)
{
    options.ShowOrBringToFront();
    colorDialog.answer = 0x0000FF;
    options.PictureColor_Click(2);
    EXPECT_EQ(view.swatches[2], 0x0000FFu);
    colorDialog.answer.reset(); // cancelled
    options.PictureColor_Click(0);
    EXPECT_EQ(view.swatches[0], 0u);
    // Each call passes the swatch's colour and the preset flag 1. The cancelled call leaves swatch
    // 0 at 0.
    EXPECT_EQ(colorDialog.calls,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{16777215u, 1u}, {0u, 1u}}));
}

TEST_F(OptionsDialog, CancelAfterAColourChangeChangesNothing)
{
    options.ShowOrBringToFront();
    colorDialog.answer = 0x00FF00;
    options.PictureColor_Click(2);
    options.Command1_Click();

    EXPECT_EQ(settings.BackColor, Variant(std::int32_t{16777215}));
    EXPECT_EQ(files.files.count(kIni), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"options show", "options close"}));

    // Cancel cleared loaded_, so this reopening runs Form_Load again from Settings.
    options.ShowOrBringToFront();
    EXPECT_EQ(view.swatches[2], 16777215u) << "reopening shows the saved colour";
}

TEST_F(OptionsDialog, SaveAppliesAndStoresInOrder)
{
    options.ShowOrBringToFront();
    log.clear();
    view.check = 1;
    // setListText only selects listed items, so both texts are taken from the lists.
    view.setListText(OptionsList::Combo1, "10");
    view.setListText(OptionsList::Combo2, "200");
    view.swatches[2] = 0x112233;
    view.swatches[0] = 0x445566;

    options.Command2_Click();

    // The log shows the order of applying: topmost, opacity, colours, font and layout, then the
    // write, then the close. 1122867 and 4478310 are 0x112233 and 0x445566 in decimal.
    EXPECT_EQ(log, (std::vector<std::string>{"topmost", "opacity 200", "back 1122867", "fore 4478310",
                                             "font Simplified Arabic 12 bold", "window at 0,0",
                                             "label at 0,0", "window size 8950,960",
                                             "write /opt/lumeno/lumeno.ini", "options close"}));
    EXPECT_EQ(settings.AlwaysOnTop, Variant(std::int16_t{1}));
    EXPECT_EQ(settings.CloseAfterMinutes, Variant(std::string("10")));
    EXPECT_EQ(settings.VisibilityLevel, Variant(std::string("200")));
    EXPECT_EQ(settings.BackColor, Variant(std::int32_t{0x112233}));
    EXPECT_EQ(settings.ForeColor, static_cast<float>(0x445566));
    const std::vector<std::string> file = lines();
    // Numbers are written to the ini padded with spaces, while the list texts are written bare.
    EXPECT_EQ(file[195], "10");
    EXPECT_EQ(file[197], "200");
    EXPECT_EQ(file[198], " 1 ");
    EXPECT_EQ(file[201], " 1122867 ");
    EXPECT_EQ(file[202], " 4478310 ");
}

TEST_F(OptionsDialog, AFontChosenThenCancelledIsAppliedByALaterSave)
{
    options.ShowOrBringToFront();
    fontDialog.answer = platform::FontChoice{"Noto Naskh Arabic", 16, false, true};
    options.Command3_Click();
    EXPECT_EQ(fontDialog.presets.at(0).name, "Simplified Arabic");
    EXPECT_EQ(fontDialog.presets.at(0).size, 12.0f);
    EXPECT_TRUE(fontDialog.presets.at(0).bold);
    // The font dialog opens on the holder's current font with flags 3.
    EXPECT_EQ(fontDialog.lastFlags, 3u);
    options.Command1_Click();

    // The holder keeps the choice through the cancel, yet neither Settings nor the sign window
    // sees it until a save.
    EXPECT_EQ(fonts.lblArabic, (FontHolder{"Noto Naskh Arabic", 16, false, true}));
    EXPECT_EQ(settings.ArabicFont.name, "Simplified Arabic") << "not stored before a save";
    EXPECT_EQ(std::count(log.begin(), log.end(), "font Noto Naskh Arabic 16 italic"), 0)
        << "the sign keeps its font";

    options.ShowOrBringToFront();
    options.Command2_Click();
    EXPECT_EQ(std::count(log.begin(), log.end(), "font Noto Naskh Arabic 16 italic"), 1);
    // FontBlock holds bold, italic, name and size as text, and the ini keeps them at line indexes
    // 9 to 12.
    EXPECT_EQ(settings.ArabicFont, (FontBlock{"False", "True", "Noto Naskh Arabic", "16"}));
    const std::vector<std::string> file = lines();
    EXPECT_EQ(std::vector<std::string>(file.begin() + 9, file.begin() + 13),
              (std::vector<std::string>{"False", "True", "Noto Naskh Arabic", "16"}));
}

// A name with a line break could not be kept in lumeno.ini's one line.
TEST_F(OptionsDialog, AFontNameOfOneCharacterOrNoneOrWithALineBreakIsIgnored)
{
    options.ShowOrBringToFront();
    // Covers an empty name, one ASCII letter, one two-byte letter, and line breaks in the middle,
    // at the end and at the start.
    for (const char* name : {"", "X", "ع", "Naskh\nWide", "Naskh\r", "\r\nNaskh"}) {
        fontDialog.answer = platform::FontChoice{name, 30, false, false};
        options.Command3_Click();
        EXPECT_EQ(fonts.lblArabic, FrmFonts::lblArabicDefault) << name;
    }
}

TEST_F(OptionsDialog, FlagWordsOfAnEditedFileTickTheBoxAsTheirNumbers)
{
    // Flag words in any case and with spaces tick the box. Each round cancels, so the next opening
    // reloads from Settings.
    for (const auto& [word, ticked] : {std::pair{"True", 1}, std::pair{"false", 0}, std::pair{" TRUE ", 1}}) {
        settings.AlwaysOnTop = std::string(word);
        options.ShowOrBringToFront();
        EXPECT_EQ(view.check1(), ticked) << word;
        options.Command1_Click();
    }
}

TEST_F(OptionsDialog, TheTranslucencyListWarnsOnSystemsWithoutIt)
{
    options.ShowOrBringToFront();
    options.Combo2_DropDown();
    EXPECT_TRUE(messages.shown.empty());

    version.platformId = 1; // Windows 98
    options.Combo2_DropDown();
    options.Combo2_DropDown();
    ASSERT_EQ(messages.shown.size(), 2u) << "every time the list opens";
    EXPECT_EQ(messages.shown[0].text, " windows 2000 or XP هذه الخاصية متاحة فقط على نظام تشغيل   ");
    EXPECT_EQ(messages.shown[0].title, "lumeno");
    EXPECT_EQ(messages.shown[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(messages.shown[0].icon, platform::MessageIcon::None);

    view.setListText(OptionsList::Combo2, "70");
    options.Command2_Click();
    EXPECT_EQ(settings.VisibilityLevel, Variant(std::string("70"))) << "the level is still saved";
    EXPECT_EQ(std::count(log.begin(), log.end(), "show and activate"), 1);
}

TEST_F(OptionsDialog, StoredValuesOutsideTheListsSurviveASave)
{
    // Numbers found in neither list, as an edited file could hold.
    settings.CloseAfterMinutes = std::int16_t{7};
    settings.VisibilityLevel = std::int16_t{75};
    options.ShowOrBringToFront();
    EXPECT_EQ(view.listText(OptionsList::Combo1), "7");
    EXPECT_EQ(view.listText(OptionsList::Combo2), "75");
    EXPECT_EQ(view.items[OptionsList::Combo1].back(), "7");

    options.Command2_Click();
    // Both are saved back as strings, and 75 still sets the opacity.
    EXPECT_EQ(settings.CloseAfterMinutes, Variant(std::string("7")));
    EXPECT_EQ(settings.VisibilityLevel, Variant(std::string("75")));
    EXPECT_EQ(std::count(log.begin(), log.end(), "opacity 75"), 1);
}

TEST_F(OptionsDialog, EndStopsAtOnceAndWritesNothing)
{
    options.ShowOrBringToFront();
    view.swatches[2] = 0;
    // With the fakes, ending throws ProgramEnded, and the swatch edit is never written.
    EXPECT_THROW(options.Command4_Click(), ProgramEnded);
    EXPECT_EQ(files.files.count(kIni), 0u);
}

} // namespace
} // namespace lumeno
