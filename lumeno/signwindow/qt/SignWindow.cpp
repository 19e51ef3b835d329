#include "SignWindow.h"

#include "lumeno/signwindow/LongSign.h"
#include "platform/qt/QtColours.h"
#include "platform/qt/QtTwips.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <iostream>
#include <utility>

namespace lumeno::qt {
namespace {

using namespace platform::qt;
using platform::TwipsScale;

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

// The top-level widget with its label and timer. Hands the label's mouse events, the ticks and its own
// closing to the logic.
class QtSignWindow::Window final : public QWidget
{
public:
    explicit Window(QtSignWindow& owner)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), label(new QLabel(this)), owner_(owner)
    {
        setObjectName(QStringLiteral("Form1"));
        setWindowTitle(QString()); // the caption is empty; there is no title bar to show it anyway
        setAutoFillBackground(true);
        setLayoutDirection(Qt::RightToLeft);
        // Changing the stacking re-shows the window; it must not take the focus from the user's work.
        setAttribute(Qt::WA_ShowWithoutActivating);

        label->setObjectName(QStringLiteral("Label1"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setLayoutDirection(Qt::RightToLeft);
        label->setAutoFillBackground(false); // transparent: the window's colour shows behind the text
        label->installEventFilter(this);

        connect(&timer, &QTimer::timeout, this, [this] {
            if (owner_.events_ != nullptr) {
                owner_.events_->Timer1_Timer();
            }
        });
    }

    QLabel* label;
    std::string caption; // the whole sign; the label may show it cut
    QTimer timer;
    bool loading = true; // until the first show

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                           type == QEvent::MouseButtonRelease;
        if (owner_.events_ == nullptr || watched != label || !mouse) {
            return QWidget::eventFilter(watched, event);
        }
        const auto* pointer = static_cast<QMouseEvent*>(event);
        const TwipsScale scale = twipsScaleOf(*this);
        const auto x = static_cast<float>(scale.xToTwips(pointer->position().x()));
        const auto y = static_cast<float>(scale.yToTwips(pointer->position().y()));
        const int shift = shiftValue(pointer->modifiers());
        lumeno::SignWindowEvents& events = *owner_.events_;
        switch (type) {
        case QEvent::MouseButtonPress:
            events.Label1_MouseDown(buttonValue(pointer->button()), shift, x, y);
            break;
        case QEvent::MouseMove:
            events.Label1_MouseMove(buttonsValue(pointer->buttons()), shift, x, y);
            break;
        default:
            events.Label1_MouseUp(buttonValue(pointer->button()), shift, x, y);
            break;
        }
        return true;
    }

    // The window's fixed single border: a thin line inside its edge, so the window keeps its size.
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QPen(QGuiApplication::palette().color(QPalette::WindowText), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (owner_.events_ != nullptr) {
            owner_.events_->Unload();
        }
        event->accept();
    }

private:
    QtSignWindow& owner_;
};

QtSignWindow::QtSignWindow(platform::qt::QtApplication& application,
                           std::function<void(const std::string&)> say)
    : application_(application), say_(std::move(say))
{}

void QtSignWindow::sayOnStandardError(const std::string& line)
{
    std::cerr << "lumeno: " << line << '\n';
}

// Wayland lets no program place its windows, keep them above others or make them translucent.
bool QtSignWindow::placesItself() const
{
    application_.get();
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QtSignWindow::~QtSignWindow() = default;

QtSignWindow::Window& QtSignWindow::window() const
{
    if (!window_) {
        application_.get();
        window_ = std::make_unique<Window>(const_cast<QtSignWindow&>(*this));
    }
    return *window_;
}

QWidget& QtSignWindow::widget()
{
    return window();
}

// Screen readers read the sign from the window as well as from its label.
void QtSignWindow::setLabelCaption(const std::string& text)
{
    const QString caption = QString::fromStdString(text);
    window().caption = text;
    window().label->setText(caption);
    window().label->setAccessibleName(caption);
    window().setAccessibleName(caption);
}

void QtSignWindow::setLabelForeColor(std::uint32_t colour)
{
    QPalette palette = window().label->palette();
    palette.setColor(QPalette::WindowText, toQColor(colour));
    window().label->setPalette(palette);
}

void QtSignWindow::setLabelFont(const lumeno::FontHolder& font)
{
    QFont qfont(QString::fromStdString(font.family));
    qfont.setPointSizeF(font.size);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    window().label->setFont(qfont);
}

void QtSignWindow::setLabelPosition(lumeno::Twips topLeft)
{
    const TwipsScale scale = twipsScaleOf(window());
    window().label->move(scale.xToPixels(topLeft.x), scale.yToPixels(topLeft.y));
}

// The label takes the size it reports, like a label that sizes itself to its text.
lumeno::Twips QtSignWindow::labelSize(lumeno::Twips most) const
{
    const TwipsScale scale = twipsScaleOf(window());
    QLabel& label = *window().label;
    const int width =
        std::max(1, std::min(scale.xToPixels(lumeno::kLabelDesignSize.x), scale.xToPixels(most.x)));
    const int tallest = std::max(1, scale.yToPixels(most.y));
    const std::string shown = lumeno::cutToFit(window().caption, [&](const std::string& text) {
        label.setText(QString::fromStdString(text));
        return label.heightForWidth(width) <= tallest;
    });
    label.setText(QString::fromStdString(shown));
    const int height =
        std::min(tallest, std::max(scale.yToPixels(lumeno::kLabelDesignSize.y), label.heightForWidth(width)));
    label.setFixedSize(width, height);
    return {scale.xToTwips(width), scale.yToTwips(height)};
}

void QtSignWindow::setBackColor(std::uint32_t colour)
{
    QPalette background = window().palette();
    background.setColor(QPalette::Window, toQColor(colour));
    window().setPalette(background);
}

lumeno::Twips QtSignWindow::windowPosition() const
{
    if (askedPosition_) {
        return *askedPosition_; // the stored place survives a session that could not use it
    }
    const TwipsScale scale = twipsScaleOf(window());
    return {scale.xToTwips(window().pos().x()), scale.yToTwips(window().pos().y())};
}

void QtSignWindow::setWindowPosition(lumeno::Twips topLeft)
{
    // Dragging cannot move the window there either, and must not change the place kept.
    if (!placesItself() && window().loading) {
        askedPosition_ = topLeft;
    }
    const TwipsScale scale = twipsScaleOf(window());
    window().move(scale.xToPixels(topLeft.x), scale.yToPixels(topLeft.y));
}

void QtSignWindow::setWindowSize(lumeno::Twips size)
{
    const TwipsScale scale = twipsScaleOf(window());
    window().setFixedSize(scale.xToPixels(size.x), scale.yToPixels(size.y)); // the user cannot resize it
}

// In the same scale as the window's position, so that both compare.
std::vector<lumeno::TwipsArea> QtSignWindow::screenAreas() const
{
    const TwipsScale scale = twipsScaleOf(window());
    std::vector<lumeno::TwipsArea> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        areas.push_back({scale.xToTwips(area.x()), scale.yToTwips(area.y()), scale.xToTwips(area.width()),
                         scale.yToTwips(area.height())});
    }
    return areas;
}

lumeno::Twips QtSignWindow::pixelSize() const
{
    const TwipsScale scale = twipsScaleOf(window());
    return {scale.xToTwips(1), scale.yToTwips(1)};
}

void QtSignWindow::setMousePointer(lumeno::MousePointer pointer)
{
    window().setCursor(pointer == lumeno::MousePointer::MoveArrow ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void QtSignWindow::setTopmost(bool topmost)
{
    askedOnTop_ = askedOnTop_ || (topmost && !placesItself());
    // Told to the native window in place: changing a widget's flags the usual way would destroy and
    // re-create its window, which moves it and takes the focus.
    Qt::WindowFlags flags = window().windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    window().overrideWindowFlags(flags);
    if (QWindow* native = window().windowHandle()) {
        native->setFlags(flags);
    }
    // While the window loads, showing waits for its placement, so it appears once, where it belongs.
    if (!window().loading) {
        window().show();
    }
}

void QtSignWindow::setOpacity(std::uint8_t alpha)
{
    askedTranslucent_ = askedTranslucent_ || (alpha < 255 && !placesItself());
    window().setWindowOpacity(alpha / 255.0);
}

void QtSignWindow::showAndActivate()
{
    if (window().loading) {
        return; // shown, and activated, at the end of the load
    }
    window().show();
    window().raise();
    window().activateWindow();
}

void QtSignWindow::startTimer(int intervalMilliseconds)
{
    window().timer.start(intervalMilliseconds);
}

void QtSignWindow::show()
{
    if (window().loading && askedPosition_ && say_) {
        say_(
            std::string("this Wayland desktop has no X server; these settings cannot take effect: position") +
            (askedOnTop_ ? ", always on top" : "") + (askedTranslucent_ ? ", translucency" : ""));
    }
    window().loading = false;
    window().show();
}

void QtSignWindow::close()
{
    window().timer.stop();
    window().close();
}

} // namespace lumeno::qt
