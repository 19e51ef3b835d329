#include "QtSignWindow.h"

#include "QtColours.h"
#include "QtTwips.h"
#include "lumeno/signwindow/Form1.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform::qt {
namespace {

// The label's design size; it keeps the width and grows in height when the sign needs more lines.
constexpr double kLabelWidthTwips = 8850;
constexpr double kLabelMinimumHeightTwips = 960;

int buttonValue(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return lumeno::mouse::kLeftButton;
    case Qt::RightButton:
        return lumeno::mouse::kRightButton;
    case Qt::MiddleButton:
        return lumeno::mouse::kMiddleButton;
    default:
        return 0;
    }
}

int buttonsValue(Qt::MouseButtons buttons)
{
    return ((buttons & Qt::LeftButton) ? lumeno::mouse::kLeftButton : 0) |
           ((buttons & Qt::RightButton) ? lumeno::mouse::kRightButton : 0) |
           ((buttons & Qt::MiddleButton) ? lumeno::mouse::kMiddleButton : 0);
}

int shiftValue(Qt::KeyboardModifiers modifiers)
{
    return ((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 2 : 0) |
           ((modifiers & Qt::AltModifier) ? 4 : 0);
}

} // namespace

// The top-level widget: hands the label's mouse events and its own closing to the logic.
class QtSignWindow::Window final : public QWidget
{
public:
    explicit Window(QtSignWindow& owner)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), owner_(owner)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                           type == QEvent::MouseButtonRelease;
        if (owner_.form_ == nullptr || watched != owner_.label_ || !mouse) {
            return QWidget::eventFilter(watched, event);
        }
        const auto* pointer = static_cast<QMouseEvent*>(event);
        const TwipsScale scale(*this);
        const auto x = static_cast<float>(scale.xToTwips(pointer->position().x()));
        const auto y = static_cast<float>(scale.yToTwips(pointer->position().y()));
        const int shift = shiftValue(pointer->modifiers());
        lumeno::Form1& form = *owner_.form_;
        switch (type) {
        case QEvent::MouseButtonPress:
            form.Label1_MouseDown(buttonValue(pointer->button()), shift, x, y);
            break;
        case QEvent::MouseMove:
            form.Label1_MouseMove(buttonsValue(pointer->buttons()), shift, x, y);
            break;
        default:
            form.Label1_MouseUp(buttonValue(pointer->button()), shift, x, y);
            break;
        }
        return true;
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (owner_.form_ != nullptr) {
            owner_.form_->Unload();
        }
        event->accept();
    }

private:
    QtSignWindow& owner_;
};

QtSignWindow::QtSignWindow() : window_(std::make_unique<Window>(*this)), label_(new QLabel(window_.get()))
{
    window_->setObjectName(QStringLiteral("Form1"));
    window_->setWindowTitle(QStringLiteral("lumeno"));
    window_->setAutoFillBackground(true);
    window_->setLayoutDirection(Qt::RightToLeft);
    // Changing the stacking re-shows the window; it must not take the focus from the user's work.
    window_->setAttribute(Qt::WA_ShowWithoutActivating);

    label_->setObjectName(QStringLiteral("Label1"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setLayoutDirection(Qt::RightToLeft);
    label_->setAutoFillBackground(false); // transparent: the window's colour shows behind the text
    label_->installEventFilter(window_.get());

    QObject::connect(&timer_, &QTimer::timeout, window_.get(), [this] {
        if (form_ != nullptr) {
            form_->Timer1_Timer();
        }
    });
}

QtSignWindow::~QtSignWindow() = default;

QWidget& QtSignWindow::widget()
{
    return *window_;
}

void QtSignWindow::setLabelCaption(const std::string& text)
{
    label_->setText(QString::fromStdString(text));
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

void QtSignWindow::setLabelPosition(lumeno::Twips topLeft)
{
    const TwipsScale scale(*window_);
    label_->move(scale.xToPixels(topLeft.x), scale.yToPixels(topLeft.y));
}

// The label takes the size it reports, like a label that sizes itself to its text.
lumeno::Twips QtSignWindow::labelSize() const
{
    const TwipsScale scale(*window_);
    const int width = scale.xToPixels(kLabelWidthTwips);
    const int height = std::max(scale.yToPixels(kLabelMinimumHeightTwips), label_->heightForWidth(width));
    label_->setFixedSize(width, height);
    return {scale.xToTwips(width), scale.yToTwips(height)};
}

void QtSignWindow::setBackColor(std::uint32_t colour)
{
    QPalette background = window_->palette();
    background.setColor(QPalette::Window, toQColor(colour));
    window_->setPalette(background);
}

lumeno::Twips QtSignWindow::windowPosition() const
{
    const TwipsScale scale(*window_);
    return {scale.xToTwips(window_->pos().x()), scale.yToTwips(window_->pos().y())};
}

void QtSignWindow::setWindowPosition(lumeno::Twips topLeft)
{
    const TwipsScale scale(*window_);
    window_->move(scale.xToPixels(topLeft.x), scale.yToPixels(topLeft.y));
}

void QtSignWindow::setWindowSize(lumeno::Twips size)
{
    const TwipsScale scale(*window_);
    window_->setFixedSize(scale.xToPixels(size.x), scale.yToPixels(size.y)); // the user cannot resize it
}

void QtSignWindow::setMousePointer(lumeno::MousePointer pointer)
{
    window_->setCursor(pointer == lumeno::MousePointer::MoveArrow ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void QtSignWindow::setTopmost(bool topmost)
{
    // Told to the native window in place: changing a widget's flags the usual way would destroy and
    // re-create its window, which moves it and takes the focus.
    Qt::WindowFlags flags = window_->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    window_->overrideWindowFlags(flags);
    if (QWindow* native = window_->windowHandle()) {
        native->setFlags(flags);
    }
    // While the window loads, showing waits for its placement, so it appears once, where it belongs.
    if (!loading_) {
        window_->show();
    }
}

void QtSignWindow::setOpacity(std::uint8_t alpha)
{
    window_->setWindowOpacity(alpha / 255.0);
}

void QtSignWindow::showAndActivate()
{
    if (loading_) {
        return; // shown, and activated, at the end of the load
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void QtSignWindow::startTimer(int intervalMilliseconds)
{
    timer_.start(intervalMilliseconds);
}

void QtSignWindow::show()
{
    loading_ = false;
    window_->show();
}

void QtSignWindow::close()
{
    timer_.stop();
    window_->close();
}

} // namespace platform::qt
