#pragma once

#include "lumeno/signwindow/SignWindowView.h"

#include <memory>

namespace lumeno::win32 {

// The sign window: a popup with a thin border and no caption, holding a static label laid out right to
// left. Its mouse, timer and close events go to the window's logic; twips follow the screen's DPI. Once
// closed, the window is gone for good and further calls do nothing.
class Win32SignWindow final : public lumeno::SignWindowView
{
public:
    Win32SignWindow();
    ~Win32SignWindow() override;
    Win32SignWindow(const Win32SignWindow&) = delete;
    Win32SignWindow& operator=(const Win32SignWindow&) = delete;

    // The logic that receives the window's events.
    void attach(lumeno::SignWindowEvents& events);
    // The window's handle (an HWND), made on first use.
    void* handle() const;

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

private:
    class Window;
    Window& window() const;

    mutable std::unique_ptr<Window> window_;
    lumeno::SignWindowEvents* events_ = nullptr;
};

} // namespace lumeno::win32
