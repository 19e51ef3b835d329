/*
 * A SignWindowView for testing the logic without a real window: every setter appends a line of
 * text to a log owned by the test, and the queries answer from public fields the test sets
 * beforehand. A position is snapped to whole 15-twip pixels, as a screen would, and read back
 * snapped, while the log keeps the value asked for. labelSize clamps the wanted size to the given
 * limit and remembers that limit for the test to check.
 */
#pragma once

#include "lumeno/signwindow/SignWindowView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lumeno::testing {

// Whole values print without decimals and others with std::to_string's six: 1500 gives "1500" and
// 7.5 gives "7.500000".
inline std::string twips(Twips t)
{
    const auto number = [](double v) {
        return v == std::floor(v) ? std::to_string(static_cast<long long>(v)) : std::to_string(v);
    };
    return number(t.x) + "," + number(t.y);
}

// A sign window that logs every call and, like a screen, puts the window on whole pixels (15 twips).
class RecordingSignWindowView : public SignWindowView
{
public:
    // The log is held by reference and must outlive the view.
    explicit RecordingSignWindowView(std::vector<std::string>& log) : log_(log) {}

    void setLabelCaption(const std::string& text) override { log_.push_back("caption " + text); }
    void setLabelForeColor(std::uint32_t colour) override
    {
        log_.push_back("fore " + std::to_string(colour));
    }
    void setLabelFont(const FontHolder& font) override
    {
        log_.push_back("font " + font.family + " " + std::to_string(static_cast<int>(font.size)) +
                       (font.bold ? " bold" : "") + (font.italic ? " italic" : ""));
    }
    void setLabelPosition(Twips topLeft) override { log_.push_back("label at " + twips(topLeft)); }
    // The label's size, as a label within `most` would take it.
    Twips labelSize(Twips most) const override
    {
        // Mutable, so the const labelSize can record the limit.
        labelMost = most;
        return {std::min(label.x, most.x), std::min(label.y, most.y)};
    }
    void setBackColor(std::uint32_t colour) override { log_.push_back("back " + std::to_string(colour)); }
    Twips windowPosition() const override { return position; }
    void setWindowPosition(Twips topLeft) override
    {
        // 1507 twips is 100.47 pixels, which rounds to 100 and is stored as 1500; the log line
        // keeps 1507.
        position = {std::round(topLeft.x / 15) * 15, std::round(topLeft.y / 15) * 15};
        log_.push_back("window at " + twips(topLeft));
    }
    void setWindowSize(Twips size) override { log_.push_back("window size " + twips(size)); }
    std::vector<TwipsArea> screenAreas() const override { return screens; }
    // The same 15 twips by which setWindowPosition snaps.
    Twips pixelSize() const override { return {15, 15}; }
    void setMousePointer(MousePointer pointer) override
    {
        log_.push_back(pointer == MousePointer::MoveArrow ? "pointer move" : "pointer arrow");
    }
    void setTopmost(bool topmost) override { log_.push_back(topmost ? "topmost" : "not topmost"); }
    void setOpacity(std::uint8_t alpha) override { log_.push_back("opacity " + std::to_string(alpha)); }
    void showAndActivate() override { log_.push_back("show and activate"); }
    void startTimer(int interval) override { log_.push_back("timer " + std::to_string(interval)); }
    void show() override { log_.push_back("show"); }
    void close() override { log_.push_back("close"); }

    // With no change, labelSize returns the design size cut to the limit.
    Twips label = kLabelDesignSize; // as the whole sign would need
    mutable Twips labelMost;        // the limit the logic gave last
    Twips position;
    // A single screen of 1280 by 1024 pixels at 15 twips each.
    std::vector<TwipsArea> screens{{0, 0, 19200, 15360}}; // 1280 x 1024 pixels

private:
    std::vector<std::string>& log_;
};

} // namespace lumeno::testing
