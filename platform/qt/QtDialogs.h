#pragma once

#include "QtApplication.h"
#include "platform/Dialogs.h"

#include <QStringList>

namespace platform::qt {

// Message boxes without owner. A text that reads right to left is laid out right to left.
class QtMessageBoxService final : public MessageBoxService
{
public:
    explicit QtMessageBoxService(QtApplication& application) : application_(application) {}
    MessageAnswer show(const std::string& text, const std::string& title, MessageButtons buttons,
                       MessageIcon icon) override;

private:
    QtApplication& application_;
};

// Qt's own file dialog (the same on every desktop), in the reading direction of its title.
class QtFileOpenDialog final : public FileOpenDialog
{
public:
    explicit QtFileOpenDialog(QtApplication& application) : application_(application) {}
    std::string showOpen(const FileOpenRequest& request) override;

private:
    QtApplication& application_;
};

// Qt's colour dialog, opened on the given colour.
class QtColorDialog final : public ColorDialog
{
public:
    explicit QtColorDialog(QtApplication& application) : application_(application) {}
    std::uint32_t showColor(std::uint32_t initial, std::uint32_t flags) override;

private:
    QtApplication& application_;
};

// Qt's font dialog, preset with the given font.
class QtFontDialog final : public FontDialog
{
public:
    explicit QtFontDialog(QtApplication& application) : application_(application) {}
    FontChoice showFont(const FontChoice& initial, std::uint32_t flags) override;

private:
    QtApplication& application_;
};

// "Description|pattern|..." as Qt name filters, "Description(pattern)"; the file dialog hides the
// "(pattern)" that this adds.
QStringList toQtNameFilters(const std::string& filter);

} // namespace platform::qt
