#pragma once

#include "platform/Dialogs.h"

namespace platform::win32 {

// GetOpenFileNameW, without owner.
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

} // namespace platform::win32
