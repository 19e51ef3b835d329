#include "QtSignWindow.h"

#include "QtColours.h"

#include <QFont>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

namespace platform::qt {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kLabelWidthTwips = 8850.0;

} // namespace

QtSignWindow::QtSignWindow()
    : window_(nullptr, Qt::Window | Qt::FramelessWindowHint), label_(new QLabel(&window_))
{
    window_.setAutoFillBackground(true);
    window_.setLayoutDirection(Qt::RightToLeft);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setLayoutDirection(Qt::RightToLeft);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(&window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
}

void QtSignWindow::setLabelCaption(const std::string& text)
{
    label_->setText(QString::fromStdString(text));
}

void QtSignWindow::setBackColor(std::uint32_t colour)
{
    QPalette palette = window_.palette();
    palette.setColor(QPalette::Window, toQColor(colour));
    window_.setPalette(palette);
}

void QtSignWindow::setLabelForeColor(std::uint32_t colour)
{
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, toQColor(colour));
    label_->setPalette(palette);
}

void QtSignWindow::setLabelFont(const lumeno::FontHolder& font)
{
    QFont qfont(QString::fromStdString(font.family));
    qfont.setPointSizeF(font.size);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    label_->setFont(qfont);
}

void QtSignWindow::show()
{
    const double dpi = window_.screen() != nullptr ? window_.screen()->logicalDotsPerInchX() : 96.0;
    const int width = static_cast<int>(kLabelWidthTwips / kTwipsPerInch * dpi + 0.5);
    label_->setFixedWidth(width);
    window_.adjustSize();
    window_.setFixedSize(window_.sizeHint());
    window_.show();
}

} // namespace platform::qt
