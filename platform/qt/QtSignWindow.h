#pragma once

#include "QtApplication.h"
#include "lumeno/signwindow/SignWindowView.h"

#include <QTimer>
#include <memory>

class QLabel;
class QWidget;

namespace lumeno {
class Form1;
}

namespace platform::qt {

// The frameless window that shows the sign, right to left. Its mouse, timer and close events go to the
// window's logic.
class QtSignWindow final : public lumeno::SignWindowView
{
public:
    // The window itself is made on first use.
    explicit QtSignWindow(QtApplication& application);
    ~QtSignWindow() override;

    // The logic that receives the window's events.
    void attach(lumeno::Form1& form) { form_ = &form; }
    QWidget& widget();

    void setLabelCaption(const std::string& text) override;
    void setLabelForeColor(std::uint32_t colour) override;
    void setLabelFont(const lumeno::FontHolder& font) override;
    void setLabelPosition(lumeno::Twips topLeft) override;
    lumeno::Twips labelSize() const override;
    void setBackColor(std::uint32_t colour) override;
    lumeno::Twips windowPosition() const override;
    void setWindowPosition(lumeno::Twips topLeft) override;
    void setWindowSize(lumeno::Twips size) override;
    std::vector<lumeno::TwipsArea> screenAreas() const override;
    void setMousePointer(lumeno::MousePointer pointer) override;
    void setTopmost(bool topmost) override;
    void setOpacity(std::uint8_t alpha) override;
    void showAndActivate() override;
    void startTimer(int intervalMilliseconds) override;
    void show() override;
    void close() override;

private:
    class Window;
    Window& window() const;

    QtApplication& application_;
    mutable std::unique_ptr<Window> window_;
    lumeno::Form1* form_ = nullptr;
    bool loading_ = true; // until the first show()
};

} // namespace platform::qt
