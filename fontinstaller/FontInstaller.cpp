/*
 * Installs the TrueType fonts found in the current directory into the user's fonts folder, after
 * removing older fonts that fontinst.inf lists by name. Run first finds the fonts folder and opens
 * the fonts registry key. The removal and installation steps then share FontsFolder and FontsKey,
 * and they dereference FontsKey without checking it, so they depend on OpenFontsKey having
 * succeeded. Each font is copied, loaded, entered in the fonts key under its full name, and given
 * win.ini substitutes from its code page bits. The copies, the key and win.ini are flushed once,
 * after the loop.
 */
#include "FontInstaller.h"

#include "FontReader.h"

#include <algorithm>

namespace fontinstaller {
namespace {

// Opened under the current user; its "Fonts" value gives the fonts folder.
constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Used under the local machine when the version probe reports platform id 1; the NT key below is
// used for id 2.
constexpr const char* kFontsKey95 = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts";
constexpr const char* kFontsKeyNt = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr std::uint32_t kPlatformWindows = 1;
constexpr std::uint32_t kPlatformNt = 2;
// Appended to every value name in the fonts key, both when writing and when looking up
// fontinst.inf names, so fontinst.inf lists names without it.
constexpr const char* kTrueTypeSuffix = " (TrueType)";
constexpr const char* kProfile = "win.ini";
constexpr const char* kMoreFontsAddress = "https://software.sil.org/fonts/";

// One win.ini substitute. It is written when its mask bit is set in the font's first code page
// range. Its key is the family plus nameSuffix and its value is the family plus valueSuffix.
struct Substitute
{
    std::uint32_t mask;
    const char* nameSuffix;
    const char* valueSuffix;
};
// Each entry is tested on its own, so one font can get several. For example, range 0x06 matches
// 0x02 and 0x04, which gives "Family CE,238=Family,238" and "Family Cyr,204=Family,204".
constexpr Substitute kSubstitutes[] = {
    {0x02, " CE,238", ",238"},     // Latin 2, Central European
    {0x04, " Cyr,204", ",204"},    // Cyrillic
    {0x08, " Greek,161", ",161"},  // Greek
    {0x10, " Tur,162", ",162"},    // Turkish
    {0x80, " Baltic,186", ",186"}, // Baltic
};

// win.ini has no escape: a control character in a name would start a new line or section there.
bool holdsControlCharacter(const std::string& text)
{
    // Without the cast to unsigned char, a byte above 0x7f (such as an accented letter in code
    // page 1252) could count as negative and so as a control character. Tab, CR and LF do count as
    // control characters.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

} // namespace

// The results of the removal and installation steps are ignored. Only a failed OpenFontsKey
// changes the flow, and in that case FontsKey is empty, so there is nothing to close.
int FontInstaller::Run()
{
    if (OpenFontsKey() == 0) {
        return -1;
    }
    // Removal runs first, so a font named in fontinst.inf that also lies here is deleted and then
    // installed again.
    RemoveOlderFonts();
    InstallFonts();
    CloseFontsKey();
    return -1;
}

void FontInstaller::message(const std::string& text, const std::string& title, platform::MessageIcon icon)
{
    // Every message offers only an Ok button, and the answer is discarded.
    platform_.messages.show(text, title, platform::MessageButtons::Ok, icon);
}

std::string FontInstaller::inCurrentDirectory(const std::string& name) const
{
    return platform_.files.currentDirectory() + platform_.files.separator() + name;
}

// The key is closed on both the success path and the missing-value path. An empty value becomes
// just the separator.
int FontInstaller::GetFontsFolder(std::string& buffer, std::size_t capacity)
{
    buffer.clear();
    const std::optional<platform::RegistryKey> key =
        platform_.registry.openKey(platform::RegistryRoot::CurrentUser, kShellFolders);
    if (!key) {
        return 0;
    }
    const std::optional<std::string> folder = platform_.registry.queryValue(*key, "Fonts", capacity);
    if (!folder) {
        platform_.registry.closeKey(*key);
        return 0;
    }
    buffer = *folder;
    if (buffer.empty() || buffer.back() != platform_.files.separator()) {
        buffer += platform_.files.separator();
    }
    platform_.registry.closeKey(*key);
    return 1;
}

// For platform 1, a failure to open the key is reported only through the final message. Platform 2
// reports its own failure and returns. Any other id leaves FontsKey empty and also falls through
// to the final message.
int FontInstaller::OpenFontsKey()
{
    if (GetFontsFolder(FontsFolder, kPathCapacity) == 0) {
        message("Unable to get fonts folder.", "Font Installer");
        return 0;
    }
    // Only the platform id counts; a refused probe leaves it 0, which no branch takes.
    const std::uint32_t platformId =
        platform_.version.getVersion(false).value_or(platform::OsVersionInfo{}).platformId;
    if (platformId == kPlatformWindows) {
        FontsKey = platform_.registry.openKey(platform::RegistryRoot::LocalMachine, kFontsKey95);
    }
    if (platformId == kPlatformNt) {
        FontsKey = platform_.registry.openKey(platform::RegistryRoot::LocalMachine, kFontsKeyNt);
        if (!FontsKey) {
            message("Unknown platform. Could not installl fonts.", "Font installer");
            return 0;
        }
    }
    if (FontsKey) {
        return 1;
    }
    message("Unknown platform. Could not installl fonts.", "Font installer");
    return 0;
}

void FontInstaller::CloseFontsKey()
{
    if (FontsKey) {
        platform_.registry.closeKey(*FontsKey);
        FontsKey.reset();
    }
}

// Each name is looked up as "name (TrueType)", and a name with no such value is skipped without a
// message. A stored value that contains a separator is taken as a full path. Otherwise it is
// joined to FontsFolder, which matches the bare file names that InstallFonts stores.
int FontInstaller::RemoveOlderFonts()
{
    const std::string options = inCurrentDirectory("fontinst.inf");
    // All three lists are read; removal by family or by file does nothing (yet).
    const auto byFamily = platform_.profiles.keysOf(options, "opt.fonts.removebyfamily");
    const auto byName = platform_.profiles.keysOf(options, "opt.fonts.removebyname");
    const auto byFile = platform_.profiles.keysOf(options, "opt.fonts.removebyfile");

    for (const std::string& name : byName) {
        const std::string valueName = name + kTrueTypeSuffix;
        const std::optional<std::string> registered =
            platform_.registry.queryValue(*FontsKey, valueName, kPathCapacity);
        if (!registered) {
            continue;
        }
        const bool hasFolder = registered->find(platform_.files.separator()) != std::string::npos;
        const std::string path = hasFolder ? *registered : FontsFolder + *registered;
        // The value is deleted before the file, and whatever happens to the file. A file that
        // cannot be deleted therefore stays on disk but is no longer listed.
        platform_.registry.deleteValue(*FontsKey, valueName);
        if (!platform_.files.deleteFile(path)) {
            message("Unable to delete font " + valueName + " file " + path + ".", "Font Installer");
        }
    }
    return 1;
}

int FontInstaller::InstallFonts()
{
    const std::string directory = platform_.files.currentDirectory();
    const std::vector<std::string> found = platform_.files.findFiles(directory, "*.ttf");
    bool error = false;
    // When no fonts are found, the flushes and the result message are skipped, but the font-change
    // notice at the end is still sent.
    if (found.empty()) {
        message(
            "No fonts found. \nPlease place font files along with Font Installer (in the same directory).",
            "Glyphwick Font Installer");
    } else {
        for (const std::string& fileName : found) {
            const std::string source = directory + platform_.files.separator() + fileName;
            std::string family;
            std::string fullName;
            // Never install a file under another file's names: one whose names cannot be read is left out.
            if (GetFontNames(&source, &family, &fullName, kNameCapacity) != 0 ||
                holdsControlCharacter(family) || holdsControlCharacter(fullName)) {
                // A non-zero result from GetFontNames means failure. Such a file is skipped and
                // the loop continues with the next one, unlike the failures below, which end the
                // loop.
                message(fileName + " is not a TrueType font whose names can be read; it was not installed.",
                        "Installing fonts", platform::MessageIcon::Warning);
                error = true;
                continue;
            }
            // Only the bare file name goes into the registry, and RemoveOlderFonts later joins it
            // back to FontsFolder.
            const std::string destination = FontsFolder + fileName;
            // A refused copy is reported as an existing installation, whatever its cause, and the
            // fonts after it are not tried.
            if (!platform_.files.copyFile(source, destination, false)) {
                message(fullName + " font already installed.\n\nTo install the new version, first remove the "
                                   "old version.",
                        "Installing fonts", platform::MessageIcon::Warning);
                error = true;
                break;
            }
            platform_.fontResources.addFontResource(destination);
            if (!platform_.registry.setValue(*FontsKey, fullName + kTrueTypeSuffix, fileName)) {
                message(fullName + " font could not be entered in the list of installed fonts.",
                        "Installing fonts", platform::MessageIcon::Warning);
                error = true;
                break;
            }
            std::uint32_t range1 = 0;
            std::uint32_t range2 = 0;
            // range2 is read but never used; only range1 chooses the substitutes.
            GetFontCodePages(&source, &range1, &range2);
            if (AddFontSubstitutes(family, range1) == 0) {
                message(fullName + " font substitutes could not be written to win.ini.", "Installing fonts",
                        platform::MessageIcon::Warning);
                error = true;
                break;
            }
        }
        // What was installed before a failure stays installed, so it is stored in every case; the
        // copies reach the disk first, so the stored list never names a font the disk does not hold.
        if (!platform_.files.syncCopies()) {
            message("The copied fonts could not be saved to disk.", "Installing fonts",
                    platform::MessageIcon::Warning);
            error = true;
        }
        if (!platform_.registry.flush(*FontsKey)) {
            message("The list of installed fonts could not be saved.", "Installing fonts",
                    platform::MessageIcon::Warning);
            error = true;
        }
        if (!platform_.profiles.flush(kProfile)) {
            message("The font substitutes could not be saved in win.ini.", "Installing fonts",
                    platform::MessageIcon::Warning);
            error = true;
        }
        // error also collects the flush failures, so a run in which every font was installed can
        // still end with the error message.
        if (error) {
            message("An error occured during the installation of the fonts.", "Font installer");
        } else {
            message(std::string("Fonts are now installed.\r\nFor more fonts see ") + kMoreFontsAddress,
                    "Glyphwick font Installer");
        }
    }
    // Sent on every path through this method, including when no font was found.
    platform_.fontResources.postFontChange();
    return 1;
}

// Writes to the FontSubstitutes section of win.ini in table order. For family "Lumeno Test A" and
// range 0x06, it writes the CE and Cyr entries and skips Greek, Turkish and Baltic.
int FontInstaller::AddFontSubstitutes(const std::string& family, std::uint32_t codePageRange1)
{
    for (const Substitute& substitute : kSubstitutes) {
        if ((codePageRange1 & substitute.mask) != 0) {
            if (!platform_.profiles.writeString(kProfile, "FontSubstitutes", family + substitute.nameSuffix,
                                                family + substitute.valueSuffix)) {
                return 0;
            }
        }
    }
    return 1;
}

} // namespace fontinstaller
