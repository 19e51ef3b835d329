#pragma once

#include "lumeno/signwindow/SignWindowView.h"
#include "platform/qt/QtApplication.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QWidget;

namespace lumeno::qt {

// The frameless window that shows the sign, right to left. Its mouse, timer and close events go to the
// window's logic.
class QtSignWindow final : public lumeno::SignWindowView
{
public:
    // The window itself is made on first use. On a desktop without X (Wayland only) the window cannot
    // place itself, stay on top or be translucent; the settings that ask for it are named once through
    // `say`, when the sign first shows.
    explicit QtSignWindow(platform::qt::QtApplication& application,
                          std::function<void(const std::string& line)> say = sayOnStandardError);
    ~QtSignWindow() override;

    // The logic that receives the window's events.
    void attach(lumeno::SignWindowEvents& events) { events_ = &events; }
    QWidget& widget();

    void setLabelCaption(const std::string& text) override;
    void setLabelForeColor(std::uint32_t colour) override;
    void setLabelFont(const lumeno::FontHolder& font) override;
    void setLabelPosition(lumeno::Twips topLeft) override;
    lumeno::Twips labelSize(lumeno::Twips most) const override;
    void setBackColor(std::uint32_t colour) override;
    lumeno::Twips windowPosition() const override;
    void setWindowPosition(lumeno::Twips topLeft) override;
    void setWindowSize(lumeno::Twips size) override;
    std::vector<lumeno::TwipsArea> screenAreas() const override;
    lumeno::Twips pixelSize() const override;
    void setMousePointer(lumeno::MousePointer pointer) override;
    void setTopmost(bool topmost) override;
    void setOpacity(std::uint8_t alpha) override;
    void showAndActivate() override;
    void startTimer(int intervalMilliseconds) override;
    void show() override;
    void close() override;

    static void sayOnStandardError(const std::string& line);

private:
    class Window;
    Window& window() const;
    bool placesItself() const;

    platform::qt::QtApplication& application_;
    std::function<void(const std::string&)> say_;
    // Without X: what the loading sign asked for in vain. Its stored place is kept as its place.
    std::optional<lumeno::Twips> askedPosition_;
    bool askedOnTop_ = false;
    bool askedTranslucent_ = false;
    mutable std::unique_ptr<Window> window_;
    lumeno::SignWindowEvents* events_ = nullptr;
    bool loading_ = true; // until the first show()
};

} // namespace lumeno::qt
