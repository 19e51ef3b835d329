#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class MessageButtons
{
    Ok,
    OkCancel,
};

enum class MessageIcon
{
    None,
    Question,
    Warning,
};

enum class MessageAnswer
{
    Ok = 1,
    Cancel = 2,
};

// Modal message boxes without an owner window. Texts are UTF-8; "\n" or "\r\n" break lines.
class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;

    virtual MessageAnswer show(const std::string& text, const std::string& title, MessageButtons buttons,
                               MessageIcon icon) = 0;
};

// Flags of the file-open dialog, as the program passes them.
namespace open_flags {
inline constexpr std::uint32_t kHideReadOnly = 0x4;
inline constexpr std::uint32_t kPathMustExist = 0x800;
inline constexpr std::uint32_t kFileMustExist = 0x1000;
inline constexpr std::uint32_t kExplorer = 0x80000;
} // namespace open_flags

struct FileOpenRequest
{
    std::string title;
    // Pairs of description and pattern, every part ended by '|': "Text files (*.txt)|*.txt".
    std::string filter;
    std::string initialDirectory;
    std::uint32_t flags = 0;
};

// The modal file-open dialog.
class FileOpenDialog
{
public:
    virtual ~FileOpenDialog() = default;

    // The full path of the chosen file, or an empty text when the user cancels.
    virtual std::string showOpen(const FileOpenRequest& request) = 0;
};

// The modal colour dialog. Colours are 0x00BBGGRR.
class ColorDialog
{
public:
    virtual ~ColorDialog() = default;

    // The chosen colour; a cancelled dialog gives back the colour it was given.
    virtual std::uint32_t showColor(std::uint32_t initial, std::uint32_t flags) = 0;
};

struct FontChoice
{
    std::string name;
    float size = 0; // points
    bool bold = false;
    bool italic = false;
};

// The modal font dialog.
class FontDialog
{
public:
    virtual ~FontDialog() = default;

    // The chosen font; a cancelled dialog gives back the font it was given.
    virtual FontChoice showFont(const FontChoice& initial, std::uint32_t flags) = 0;
};

} // namespace platform
