/*
 * Loads and saves the settings record as a fixed run of lines, one value each.
 * visitSettingsFileFields sets the line order: the nested Reading class and the write lambda in
 * WriteSettings are both handed to it, so reading and writing walk the same fields in the same
 * order. ReadSettings decodes the whole file through the codec, lets Reading fill Settings
 * directly, copies the six font blocks into the FrmFonts holders, and then expands the "appdir"
 * token in seven paths. A SettingsReadFailure falls back to the defaults, keeps the raw bytes as a
 * backup and rewrites the file. keepFileAsItIs_ is set when the file cannot be read or backed up;
 * from then on WriteSettings still updates the record but never touches the file.
 */
#include "ModIni.h"

#include "SettingsFields.h"
#include "SettingsFileLayout.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace lumeno {
namespace {

// Matched case-sensitively anywhere in a path, even inside a longer word: "/mnt/appdirs/" becomes
// "/mnt/" followed by the program folder and "s/".
constexpr std::string_view kProgramFolderToken = "appdir";
// Used both as the default and to fill a level left empty after a successful read.
constexpr std::int16_t kDefaultVisibilityLevel = 150;

// Only ' ' is trimmed; tabs stay, and a text of spaces alone gives an empty view. For " 150 ",
// first is 1 and the last non-space is 3, so the length is 3 and the result is "150".
std::string_view trimSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The four-iterator std::equal returns false when the lengths differ. Characters go through
// unsigned char before tolower, so bytes above 127 are not passed as negative values.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// "True" or "False" in any letter case, or a number: 0 is false, any other number true.
bool toBoolean(std::string_view text)
{
    text = trimSpaces(text);
    if (equalsIgnoringCase(text, "True")) {
        return true;
    }
    if (equalsIgnoringCase(text, "False")) {
        return false;
    }
    // "-1" gives true and " 0 " gives false. "maybe" throws SettingsReadFailure, which
    // ReadSettings turns into the defaults.
    const NumberText number = parseNumber(text);
    if (number.kind != NumberText::Kind::Number) {
        throw SettingsReadFailure("a font's bold or italic is not a boolean");
    }
    return number.value != 0;
}

// Accepts sizes above 0 and up to 2160 points: "11.25" gives 11.25f, while "0" and "big" throw.
// The value is converted before the kind is checked, but the throw covers both cases.
float toFontSize(std::string_view text)
{
    const NumberText number = parseNumber(trimSpaces(text));
    const auto size = static_cast<float>(number.value);
    if (number.kind != NumberText::Kind::Number || !FontHolder::acceptsSize(size)) {
        throw SettingsReadFailure("a font size is not usable");
    }
    return size;
}

// Bold, italic, name, size, in this order: a failure part-way leaves the earlier items applied.
void applyFontBlock(const FontBlock& block, FontHolder& holder)
{
    // When the size throws, the holder is already half changed; ReadSettings's catch then resets
    // every holder through SetDefaultFonts.
    holder.bold = toBoolean(block.bold);
    holder.italic = toBoolean(block.italic);
    holder.family = block.name;
    holder.size = toFontSize(block.size);
}

// Each search resumes after the inserted text, so a replacement that itself holds the token is not
// expanded again. "appdir/x/appdir/" with "/opt/lumeno": the first match is at 0, the text becomes
// "/opt/lumeno/x/appdir/", the next search starts at 11 and finds 14, giving
// "/opt/lumeno/x//opt/lumeno/".
void replaceAll(std::string& text, std::string_view token, std::string_view replacement)
{
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + replacement.size())) {
        text.replace(at, token.size(), replacement);
    }
}

} // namespace

// The size goes through formatFloat: 12.0f is written as "12" and 20.25f as "20.25" in the default
// file.
FontBlock fontBlockOf(const FontHolder& holder)
{
    return {holder.bold ? "True" : "False", holder.italic ? "True" : "False", holder.family,
            formatFloat(holder.size)};
}

// Reads the fields straight into the record, so that a failure part-way leaves what was read so far;
// the defaults then overwrite all but the fields that have none.
class ModIni::Reading
{
public:
    // text is the decoded file. s_ refers to the same record as ini.settings_, so every field read
    // lands in it at once.
    Reading(ModIni& ini, std::string text) : ini_(ini), s_(ini.settings_), in_(std::move(text)) {}

    void run()
    {
        // Each operator() below runs once per field in file order and takes the next value from
        // in_. A reader failure throws out of run with the earlier fields already stored.
        visitSettingsFileFields(s_, *this);

        // Read as 0, an empty level would make the sign invisible.
        if (std::holds_alternative<std::monostate>(s_.VisibilityLevel)) {
            // An empty line reads as monostate.
            s_.VisibilityLevel = kDefaultVisibilityLevel;
        }
        // The font texts are only converted here, after every line has been read, so a bad bold or
        // size throws late, with the whole record already filled.
        FrmFonts& fonts = ini_.fonts_;
        applyFontBlock(s_.ArabicFont, fonts.lblArabic);
        applyFontBlock(s_.EuropeanFont, fonts.lblEurop);
        applyFontBlock(s_.CopticFont, fonts.lblCoptic);
        applyFontBlock(s_.GreekFont, fonts.lblGreek);
        applyFontBlock(s_.HebrewFont, fonts.lblHebrow);
        applyFontBlock(s_.ListsFont, fonts.lblListsFont);
    }

    // The int is the field's line number; only the date overload uses it, for its message.
    void operator()(int, const char*, std::string& text) { text = in_.readText(); }
    void operator()(int, const char*, std::int16_t& number) { number = in_.readInt16(); }
    void operator()(int, const char*, std::int32_t& number) { number = in_.readInt32(); }
    void operator()(int, const char*, float& number) { number = in_.readSingle(); }
    void operator()(int, const char*, Variant& value) { value = in_.readVariant(); }
    // Four consecutive lines are kept as raw text; applyFontBlock checks them after the visit.
    void operator()(int, const char*, FontBlock& block)
    {
        block.bold = in_.readText();
        block.italic = in_.readText();
        block.name = in_.readText();
        block.size = in_.readText();
    }
    void operator()(int line, const char*, platform::CivilDate& date)
    {
        // The date must convert even when StartAtToday then drops it.
        const std::optional<platform::CivilDate> read = ini_.env_.regional.parseDate(in_.readText());
        if (!read) {
            throw SettingsReadFailure("line " + std::to_string(line) + " is not a date");
        }
        // A nonzero StartAtToday (-1 in the defaults) replaces the stored date with the clock's
        // today. This relies on StartAtToday being visited before the date, so s_ already holds
        // this file's value.
        date = s_.StartAtToday != 0 ? ini_.env_.clock.today() : *read;
    }

private:
    ModIni& ini_;
    Settings& s_;
    SettingsFieldReader in_;
};

// The record and the holders are held by reference and must outlive the ModIni; the environment is
// moved in.
ModIni::ModIni(Settings& settings, FrmFonts& fonts, SettingsEnvironment environment)
    : settings_(settings), fonts_(fonts), env_(std::move(environment))
{}

void ModIni::ReadSettings()
{
    const platform::FileContents file = env_.files.readWhole(settingsFilePath());
    if (file.status == platform::ReadStatus::NotFound) {
        // keepFileAsItIs_ stays false here, so the first WriteSettings creates the file.
        SetDefaultSettings();
        return;
    }
    if (file.status != platform::ReadStatus::Ok) {
        // What cannot be read cannot be kept as a backup either, so it is never replaced.
        SetDefaultSettings();
        keepFileAsItIs_ = true;
        if (env_.report) {
            env_.report(settingsFilePath() +
                        " cannot be read; it is left as it is and the defaults apply until lumeno ends");
        }
        return;
    }
    try {
        // The token is expanded only after the whole read succeeds. After a failure, fields the
        // defaults leave alone keep the token as it was read.
        Reading(*this, env_.codec.toInternal(file.bytes)).run();
        expandProgramFolderToken();
    } catch (const SettingsReadFailure&) {
        SetDefaultSettings();
        // The unusable file is about to be replaced; keep a copy so no hand edit is lost for good, and
        // without one leave the file alone.
        if (!env_.files.replaceWhole(backupFilePath(), file.bytes)) {
            keepFileAsItIs_ = true;
            if (env_.report) {
                env_.report(settingsFilePath() + " cannot be used and cannot be kept as " + backupFilePath() +
                            " (" + env_.files.lastFailure() +
                            "); it is left as it is and the defaults apply until lumeno ends");
            }
            return;
        }
        // Writes the defaults together with whatever the defaults did not overwrite, such as
        // ExtraFolder and the layout elements without a default.
        WriteSettings();
    }
}

void ModIni::expandProgramFolderToken()
{
    // Only these seven path fields are expanded; font names and other texts keep "appdir" as
    // written.
    for (std::string* path :
         {&settings_.DatabasePath, &settings_.RootFolder, &settings_.ImagesFolder, &settings_.MapsFolder,
          &settings_.ExplainFolder, &settings_.ExtraFolder, &settings_.AudioFolder}) {
        replaceAll(*path, kProgramFolderToken, env_.programFolder);
    }
}

void ModIni::WriteSettings()
{
    // Only the Arabic holder is edited at run time; the lists font is always saved as its default.
    Settings& s = settings_;
    // Copies four holders into their blocks; ArabicFont is not touched.
    s.EuropeanFont = fontBlockOf(fonts_.lblEurop);
    s.CopticFont = fontBlockOf(fonts_.lblCoptic);
    s.GreekFont = fontBlockOf(fonts_.lblGreek);
    s.HebrewFont = fontBlockOf(fonts_.lblHebrow);
    s.ListsFont = fontBlockOf(FrmFonts::lblListsDefaultFont);

    SettingsFieldWriter out;
    // A generic lambda: if constexpr picks the writer for each field's type at compile time.
    const auto write = [&](int, const char*, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::string>) {
            out.writeText(field);
        } else if constexpr (std::is_same_v<Field, std::int16_t> || std::is_same_v<Field, std::int32_t>) {
            out.writeInteger(field);
        } else if constexpr (std::is_same_v<Field, float>) {
            out.writeSingle(field);
        } else if constexpr (std::is_same_v<Field, Variant>) {
            out.writeVariant(field);
        } else if constexpr (std::is_same_v<Field, FontBlock>) {
            for (const std::string* text : {&field.bold, &field.italic, &field.name, &field.size}) {
                out.writeText(*text);
            }
        } else {
            // Any field type not handled above fails to compile here instead of being skipped
            // silently.
            static_assert(std::is_same_v<Field, platform::CivilDate>);
            out.writeText(env_.regional.formatShortDate(field));
        }
    };
    // as_const makes the visitor pass const references, which the const auto& parameter expects.
    visitSettingsFileFields(std::as_const(s), write);

    // Written whole or not at all; a read-only file is left as it is, and nobody is told.
    if (!keepFileAsItIs_) {
        // The result of replaceWhole is ignored, so a failed write leaves the old file and changes
        // nothing else.
        env_.files.replaceWhole(settingsFilePath(), env_.codec.toSystem(out.text()));
    }
}

void ModIni::SetDefaultSettings()
{
    Settings& s = settings_;
    // Each default path is the program folder joined with a relative part; ExtraFolder gets no
    // default and keeps its current value.
    const auto inProgramFolder = [this](std::string_view relative) {
        return platform::joinedPath(env_.programFolder, relative);
    };
    s.DatabasePath = inProgramFolder("/Database/Velmora.mdb");
    s.RootFolder = inProgramFolder("//");
    s.ImagesFolder = inProgramFolder("/Images/");
    s.MapsFolder = inProgramFolder("/Maps/");
    s.ExplainFolder = inProgramFolder("/Explain/");
    s.AudioFolder = inProgramFolder("/Audio/");

    s.Language = 1;
    s.CarriedNumber = 2;
    s.CarriedFlag1 = -1;
    s.CurrentDate = env_.clock.today();
    s.StartAtToday = -1;
    s.CarriedFlag2 = s.CarriedFlag3 = s.CarriedFlag4 = s.CarriedFlag5 = -1;

    SetDefaultFonts();

    s.CarriedFlagsA = {-1, 0, 0};
    s.CarriedFlagsB = {-1, 0, 0};
    s.CarriedFlagsC = {0, 0, 0, 0};

    // Runs of four over elements 1 to 124, then single elements; elements 125-130 and 139 keep theirs.
    constexpr std::int16_t kRun[] = {3810, 270, 8685, 7305};
    // Element n takes kRun[(n - 1) % 4]: n = 1 gives 3810, n = 2 gives 270, and n = 5 starts the
    // run again at 3810.
    for (std::size_t n = 1; n <= 124; ++n) {
        s.CarriedLayout[n - 1] = kRun[(n - 1) % 4];
    }
    // first is 1-based, so setFrom(140, {-1200}) writes index 139.
    const auto setFrom = [&s](std::size_t first, std::initializer_list<std::int16_t> values) {
        std::copy(values.begin(), values.end(),
                  s.CarriedLayout.begin() + static_cast<std::ptrdiff_t>(first - 1));
    };
    // The overrides come after the runs, so they win for elements 26 to 36 and 109 to 112.
    setFrom(26, {6180, 3150, 2745, 2765, 795, 8055, 3405, 3405, 1215, 8445, 5820});
    setFrom(109, {2490, 2010, 9945, 4815});
    setFrom(131, {4200, 195, 8295, 7725, 3045, 1995, 7305, 6690});
    setFrom(140, {-1200});

    // Each Variant gets an explicit type; it is written back as that type.
    s.CloseAfterMinutes = std::int16_t{3};
    s.CarriedValue = std::int16_t{1};
    s.VisibilityLevel = kDefaultVisibilityLevel;
    s.AlwaysOnTop = std::int16_t{0};
    s.WindowTop = std::int16_t{0};
    s.WindowLeft = 0;
    // 16777215 is 0xFFFFFF.
    s.BackColor = std::int32_t{16777215};
    s.ForeColor = 0;
}

void ModIni::SetDefaultFonts()
{
    Settings& s = settings_;
    // The blocks and the holders are both set, so the record and the holders agree even when no
    // file was read.
    s.ArabicFont = fontBlockOf(FrmFonts::lblArabicDefault);
    s.EuropeanFont = fontBlockOf(FrmFonts::lblEuropDefault);
    s.CopticFont = fontBlockOf(FrmFonts::lblCopticDefault);
    s.GreekFont = fontBlockOf(FrmFonts::lblGreekDefault);
    s.HebrewFont = fontBlockOf(FrmFonts::lblHebrowDefault);
    s.ListsFont = fontBlockOf(FrmFonts::lblListsDefaultFont);

    fonts_.lblArabic = FrmFonts::lblArabicDefault;
    fonts_.lblEurop = FrmFonts::lblEuropDefault;
    fonts_.lblCoptic = FrmFonts::lblCopticDefault;
    fonts_.lblGreek = FrmFonts::lblGreekDefault;
    fonts_.lblHebrow = FrmFonts::lblHebrowDefault;
    fonts_.lblListsFont = FrmFonts::lblListsDefaultFont;

    // As signed 32-bit values: 0x80000008 and 0x80000005 are the system colours of window text and
    // window backgrounds.
    s.CarriedColors = {-2147483640, 128, 255, -2147483643, 16711680};
}

} // namespace lumeno
