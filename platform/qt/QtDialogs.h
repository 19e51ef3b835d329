#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

namespace platform::qt {

// Message boxes without owner. A text that reads right to left is laid out right to left.
class QtMessageBoxService final : public MessageBoxService
{
public:
    MessageAnswer show(const std::string& text, const std::string& title, MessageButtons buttons,
                       MessageIcon icon) override;
};

// Qt's own file dialog (the same on every desktop), in the reading direction of its title.
class QtFileOpenDialog final : public FileOpenDialog
{
public:
    std::string showOpen(const FileOpenRequest& request) override;
};

// Qt's colour dialog, opened on the given colour.
class QtColorDialog final : public ColorDialog
{
public:
    std::uint32_t showColor(std::uint32_t initial, std::uint32_t flags) override;
};

// Qt's font dialog, preset with the given font.
class QtFontDialog final : public FontDialog
{
public:
    FontChoice showFont(const FontChoice& initial, std::uint32_t flags) override;
};

// "Description|pattern|..." as Qt name filters: "Description (pattern)".
QStringList toQtNameFilters(const std::string& filter);

} // namespace platform::qt
