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

// "Description|pattern|..." as Qt name filters: "Description (pattern)".
QStringList toQtNameFilters(const std::string& filter);

} // namespace platform::qt
