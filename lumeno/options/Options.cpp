/*
 * Drives the options dialog's logic. Form_Load copies the shared Settings into the view's check
 * box, two lists and two colour swatches. After that, the controls' events change only the view or
 * the shared FrmFonts holder. Only Command2_Click copies the view back into Settings, applies each
 * value to Form1, writes lumeno.ini through ModIni and then closes the dialog. Command1_Click and
 * a closed window only close it. The loaded_ flag decides whether ShowOrBringToFront reloads from
 * Settings or keeps the open dialog's unsaved edits.
 */
#include "Options.h"

#include "lumeno/settings/VariantValues.h"
#include "lumeno/signwindow/MdlGlogal.h"

#include <algorithm>

namespace lumeno {
namespace {

constexpr int kForeColorSwatch = 0;
constexpr int kBackColorSwatch = 2;
constexpr std::uint32_t kColorDialogPresetColour = 1;
constexpr std::uint32_t kFontDialogScreenAndPrinterFonts = 3;
constexpr const char* kNoTranslucencyMessage = " windows 2000 or XP هذه الخاصية متاحة فقط على نظام تشغيل   ";
constexpr const char* kProgramTitle = "lumeno";

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx). For example, "ع" is two
// bytes but counts as 1, so Command3_Click refuses it like a one-letter name.
std::size_t characterCount(const std::string& utf8)
{
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

// The items are texts, and Command2_Click stores the chosen text itself in Settings rather than a
// number.
const std::vector<std::string> Options::kCombo1Items = {"1", "2", "3", "5", "10", "15", "30", "60", "3000"};
const std::vector<std::string> Options::kCombo2Items = {"30",  "50",  "70",  "100", "120",
                                                        "150", "170", "200", "220", "250"};

Options::Options(OptionsEnvironment environment) : env_(environment) {}

void Options::ShowOrBringToFront()
{
    // A second opening skips Form_Load, so the edits made in the open dialog stay as they are.
    if (loaded_) {
        env_.view.bringToFront();
        return;
    }
    Form_Load();
    loaded_ = true;
    env_.view.show();
}

// A stored value that is none of the list's items (an edited lumeno.ini) is shown as one more item, so
// the dialog opens and a save keeps the value rather than dropping it.
void Options::showSetting(OptionsList list, const std::vector<std::string>& items, const Variant& value)
{
    const std::string text = textOf(value);
    std::vector<std::string> shown = items;
    // An existing item is not added twice. A stored 7 gives Combo1 its nine items plus "7".
    if (std::find(shown.begin(), shown.end(), text) == shown.end()) {
        shown.push_back(text);
    }
    env_.view.setListItems(list, shown);
    env_.view.setListText(list, text);
}

void Options::Form_Load()
{
    const Settings& s = env_.settings;
    // From an edited file AlwaysOnTop may hold a word rather than a number. Anything numberOf
    // can't read counts as unticked.
    const double onTop = numberOf(s.AlwaysOnTop).value_or(0);
    env_.view.setCheck1(onTop != 0 ? 1 : 0);
    showSetting(OptionsList::Combo1, kCombo1Items, s.CloseAfterMinutes);
    showSetting(OptionsList::Combo2, kCombo2Items, s.VisibilityLevel);
    // BackColor goes through numberOf before colourOf, while ForeColor is handed to colourOf as
    // stored. Either one falls back to 0 (black) when it can't be read.
    env_.view.setSwatchColour(kBackColorSwatch, colourOf(numberOf(s.BackColor).value_or(0)).value_or(0));
    env_.view.setSwatchColour(kForeColorSwatch, colourOf(s.ForeColor).value_or(0));
}

void Options::PictureColor_Click(int index)
{
    // The dialog opens on the swatch's current colour. Its result is written back unchanged, so a
    // cancel leaves the swatch alone only if the dialog then returns that initial colour.
    const std::uint32_t chosen =
        env_.colorDialog.showColor(env_.view.swatchColour(index), kColorDialogPresetColour);
    env_.view.setSwatchColour(index, chosen);
}

void Options::Command3_Click()
{
    // This edits the shared holder at once, not a copy. A later cancel keeps the choice, and only
    // a save applies it to the sign window and stores it.
    FontHolder& font = env_.fonts.lblArabic;
    const platform::FontChoice chosen = env_.fontDialog.showFont(
        {font.family, font.size, font.bold, font.italic}, kFontDialogScreenAndPrinterFonts);
    // A name with a line break could not be kept on its line of lumeno.ini.
    if (characterCount(chosen.name) <= 1 || chosen.name.find_first_of("\r\n") != std::string::npos) {
        return;
    }
    font.family = chosen.name;
    // A size that acceptsSize refuses keeps the old size, while the name and styles still change.
    if (FontHolder::acceptsSize(chosen.size)) {
        font.size = chosen.size;
    }
    font.bold = chosen.bold;
    font.italic = chosen.italic;
}

void Options::Combo2_DropDown()
{
    // This only warns, every time the list opens; the level chosen is still saved.
    if (GetWindowsVersion(env_.version) == "no") {
        env_.messages.show(kNoTranslucencyMessage, kProgramTitle, platform::MessageButtons::Ok,
                           platform::MessageIcon::None);
    }
}

void Options::Command2_Click()
{
    Settings& s = env_.settings;
    Form1& form = env_.form1;

    // The tick is stored as a 16-bit number, and any nonzero value makes the form topmost.
    s.AlwaysOnTop = static_cast<std::int16_t>(env_.view.check1());
    form.setontop(env_.view.check1() != 0);
    // Both lists' texts are stored as strings, such as "10" and "200". That is how a value shown
    // outside the items by showSetting survives a save.
    s.CloseAfterMinutes = env_.view.listText(OptionsList::Combo1);
    s.VisibilityLevel = env_.view.listText(OptionsList::Combo2);
    // Every level the list can hold converts; anything else leaves the opacity as it is.
    if (const std::optional<double> level = numberOf(s.VisibilityLevel)) {
        if (const std::optional<std::uint8_t> alpha = byteOf(*level)) {
            form.levelofvisibilty(*alpha);
        }
    }
    // BackColor is kept as a signed 32-bit value and ForeColor as a float of the same number. For
    // example, swatch 0x112233 is stored as 1122867 and written to lumeno.ini as " 1122867 ".
    const auto backColor = static_cast<std::int32_t>(env_.view.swatchColour(kBackColorSwatch));
    s.BackColor = backColor;
    s.ForeColor = static_cast<float>(static_cast<std::int32_t>(env_.view.swatchColour(kForeColorSwatch)));
    form.setBackColor(static_cast<std::uint32_t>(backColor));
    form.setLabelForeColor(colourOf(s.ForeColor).value_or(0));
    s.ArabicFont = fontBlockOf(env_.fonts.lblArabic);
    form.setLabelFont(env_.fonts.lblArabic);
    // The window is laid out again after the new font. The file is written only once the sign
    // shows every value, and the dialog closes last.
    form.Form_Resize();
    env_.ini.WriteSettings();
    Form_Unload();
}

void Options::Command1_Click()
{
    Form_Unload();
}

void Options::Command4_Click()
{
    // Nothing is written first, so any unsaved edits are dropped.
    env_.program.endNow();
}

void Options::Form_Unload()
{
    // A call on an already closed dialog does nothing, so the view is closed only once.
    if (!loaded_) {
        return;
    }
    loaded_ = false;
    env_.view.close();
}

} // namespace lumeno
