#pragma once

#include "lumeno/settings/FontHolders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumeno {

// Positions and sizes in twips, 1/1440 inch; the view converts them to the screen's pixels.
struct Twips
{
    double x = 0;
    double y = 0;

    friend bool operator==(const Twips&, const Twips&) = default;
};

// A rectangle of the desktop, in twips.
struct TwipsArea
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

enum class MousePointer
{
    Arrow,
    MoveArrow, // four-headed
};

// Mouse buttons and shift keys as the sign window's events report them.
namespace mouse {
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
} // namespace mouse

// The label's design size: it keeps the width, and grows in height when the sign needs more lines.
inline constexpr Twips kLabelDesignSize{8850, 960};

// What the sign window tells its logic. Positions are inside Label1, in twips.
class SignWindowEvents
{
public:
    virtual ~SignWindowEvents() = default;

    virtual void Label1_MouseDown(int button, int shift, float x, float y) = 0;
    virtual void Label1_MouseMove(int button, int shift, float x, float y) = 0;
    virtual void Label1_MouseUp(int button, int shift, float x, float y) = 0;
    virtual void Timer1_Timer() = 0;
    // The window goes away, for whatever reason.
    virtual void Unload() = 0;
};

// The sign window on screen, as the window's logic drives it. Colours are 0x00BBGGRR, or a system colour
// when the top bit is set.
class SignWindowView
{
public:
    virtual ~SignWindowView() = default;

    virtual void setLabelCaption(const std::string& text) = 0;
    virtual void setLabelForeColor(std::uint32_t colour) = 0;
    virtual void setLabelFont(const FontHolder& font) = 0;
    virtual void setLabelPosition(Twips topLeft) = 0;
    // Width and height of the label: its design width, and as high as its wrapped text needs, but never
    // more than `most` either way; a sign that does not fit is shown cut, with an ellipsis at its end.
    virtual Twips labelSize(Twips most) const = 0;

    virtual void setBackColor(std::uint32_t colour) = 0;
    virtual Twips windowPosition() const = 0;
    virtual void setWindowPosition(Twips topLeft) = 0;
    virtual void setWindowSize(Twips size) = 0;
    // Each screen's area that windows may use (without panels and docks).
    virtual std::vector<TwipsArea> screenAreas() const = 0;
    // The width and height of one of the screen's pixels.
    virtual Twips pixelSize() const = 0;
    virtual void setMousePointer(MousePointer pointer) = 0;

    // Into or out of the topmost band without moving, resizing or activating; shows the window.
    virtual void setTopmost(bool topmost) = 0;
    // Translucency: 0 fully transparent, 255 opaque.
    virtual void setOpacity(std::uint8_t alpha) = 0;
    virtual void showAndActivate() = 0;

    // Starts the window's repeating timer; each tick calls back into the logic.
    virtual void startTimer(int intervalMilliseconds) = 0;
    virtual void show() = 0;
    // Takes the window off the screen for good.
    virtual void close() = 0;
};

} // namespace lumeno
