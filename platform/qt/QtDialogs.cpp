/*
 * Provides the platform's message box, file open, colour and font dialogs on Qt widgets. Each
 * method converts the platform's UTF-8 strings and plain values into Qt types, runs a modal
 * dialog, and turns the answer back into platform values. Cancelling gives Cancel, an empty path,
 * or the initial colour or font. toQtNameFilters turns the pipe-separated filter string into the
 * name filters that the file dialog lists, and directionOf picks the layout direction from the
 * body or title text.
 */
#include "QtDialogs.h"

#include "QtColours.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QStringList>

namespace platform::qt {
namespace {

// Passes the byte count, so the whole std::string is converted, including any embedded NUL bytes.
QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::LayoutDirection directionOf(const QString& text)
{
    // QString::isRightToLeft judges by the text's directional characters; an empty text counts as
    // left to right.
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace

QStringList toQtNameFilters(const std::string& filter)
{
    // Example: "Fonts|*.ttf;*.otf|All|*.*" splits into four parts, paired as ("Fonts",
    // "*.ttf;*.otf") and ("All", "*.*"), which gives "Fonts(*.ttf *.otf)" and "All(*.*)".
    const QStringList parts = fromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Only whole pairs are used: a last description with no pattern is dropped, and an empty
    // filter yields no filters at all.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt takes the patterns from the last parentheses, so a description may hold its own.
        filters << parts[i] + QStringLiteral("(") +
                       parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QStringLiteral(")");
    }
    return filters;
}

MessageAnswer QtMessageBoxService::show(const std::string& text, const std::string& title,
                                        MessageButtons buttons, MessageIcon icon)
{
    application_.get();
    QString body = fromUtf8(text);
    // Windows line ends become single newlines, so each break in the text shows as one line break.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QMessageBox box;
    box.setWindowTitle(fromUtf8(title));
    box.setText(body);
    // The direction follows the body, not the title.
    box.setLayoutDirection(directionOf(body));
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    // Every value other than OkCancel gets a lone Ok button.
    if (buttons == MessageButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    // Any result other than Ok, including closing the box, maps to Cancel.
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

std::string QtFileOpenDialog::showOpen(const FileOpenRequest& request)
{
    application_.get();
    QFileDialog dialog(nullptr, fromUtf8(request.title), fromUtf8(request.initialDirectory));
    // Qt's widget-based dialog is needed for HideNameFilterDetails and for its named child
    // widgets, which the tests look up.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLayoutDirection(directionOf(dialog.windowTitle()));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Without kFileMustExist, AnyFile also accepts a typed name that does not exist yet.
    dialog.setFileMode((request.flags & open_flags::kFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                         : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly); // choosing a file never changes the folder
    // The list shows the descriptions as given; the patterns in Qt's filters are for Qt alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(toQtNameFilters(request.filter));
    // An empty string is the answer for both a cancel and an empty selection.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

std::uint32_t QtColorDialog::showColor(std::uint32_t initial, std::uint32_t /*flags*/)
{
    application_.get();
    // getColor blocks until the user closes the dialog and returns an invalid QColor on cancel.
    const QColor chosen = QColorDialog::getColor(toQColor(initial));
    if (!chosen.isValid()) {
        return initial; // cancelled
    }
    // Packs the colour as 0x00BBGGRR with red in the low byte: red 0x12, green 0x34, blue 0x56
    // gives 0x563412.
    return static_cast<std::uint32_t>(chosen.red()) | (static_cast<std::uint32_t>(chosen.green()) << 8) |
           (static_cast<std::uint32_t>(chosen.blue()) << 16);
}

FontChoice QtFontDialog::showFont(const FontChoice& initial, std::uint32_t /*flags*/)
{
    application_.get();
    QFont preset(QString::fromStdString(initial.name));
    preset.setPointSizeF(initial.size);
    preset.setBold(initial.bold);
    preset.setItalic(initial.italic);
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, preset);
    // On cancel, the initial choice comes back unchanged, name included.
    if (!accepted) {
        return initial;
    }
    return {chosen.family().toStdString(), static_cast<float>(chosen.pointSizeF()), chosen.bold(),
            chosen.italic()};
}

} // namespace platform::qt
