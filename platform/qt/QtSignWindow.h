#pragma once

#include "lumeno/signwindow/SignWindowView.h"

#include <QLabel>
#include <QWidget>

namespace platform::qt {

// The frameless window that shows the sign, right to left.
class QtSignWindow final : public lumeno::SignWindowView
{
public:
    QtSignWindow();

    void setLabelCaption(const std::string& text) override;
    void setBackColor(std::uint32_t colour) override;
    void setLabelForeColor(std::uint32_t colour) override;
    void setLabelFont(const lumeno::FontHolder& font) override;
    void show() override;

    QWidget& widget() { return window_; }

private:
    QWidget window_;
    QLabel* label_;
};

} // namespace platform::qt
