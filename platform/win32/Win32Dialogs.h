#pragma once

#include "platform/Dialogs.h"

#include <string>

namespace platform::win32 {

// GetOpenFileNameW, without owner. The flags go to the dialog as they are: they are its own OFN_ values.
class Win32FileOpenDialog final : public FileOpenDialog
{
public:
    std::string showOpen(const FileOpenRequest& request) override;
};

// ChooseColorW, opened on the given colour.
class Win32ColorDialog final : public ColorDialog
{
public:
    std::uint32_t showColor(std::uint32_t initial, std::uint32_t flags) override;
};

// ChooseFontW, preset with the given font.
class Win32FontDialog final : public FontDialog
{
public:
    FontChoice showFont(const FontChoice& initial, std::uint32_t flags) override;
};

// "Description|pattern|..." as GetOpenFileNameW takes it: each part ended by a NUL, the list by one more.
// A description without its pattern is left out.
std::wstring toFilterList(const std::string& filter);

} // namespace platform::win32
