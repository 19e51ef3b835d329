#include "Form1.h"

#include "MdlGlogal.h"
#include "lumeno/settings/VariantValues.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace lumeno {
namespace {

constexpr std::uint32_t kOverflow = 6;
constexpr std::uint32_t kTypeMismatch = 13;
constexpr double kLabelToWindowWidth = 100; // twips of window beside the label
// The least of the window, in pixels, that a screen must show for the user to take hold of it.
constexpr double kReachableWidth = 32;
constexpr double kReachableHeight = 16;
constexpr double kNoLimit = 1e9; // twips: larger than any screen, yet small enough to count in pixels

std::uint32_t colourSetting(const char* name, std::optional<double> number)
{
    const std::optional<std::uint32_t> colour = number ? colourOf(*number) : std::nullopt;
    if (!colour) {
        throw platform::Failure(kTypeMismatch,
                                std::string("The setting ") + name + " in lumeno.ini is not a colour value.");
    }
    return *colour;
}

std::uint8_t levelSetting(const Variant& value)
{
    const std::optional<double> number = numberOf(value);
    if (!number) {
        throw platform::Failure(kTypeMismatch, "The setting VisibilityLevel in lumeno.ini is not a number.");
    }
    const std::optional<std::uint8_t> level = byteOf(*number);
    if (!level) {
        throw platform::Failure(kOverflow,
                                "The setting VisibilityLevel in lumeno.ini must lie between 0 and 255.");
    }
    return *level;
}

bool flagSetting(const Variant& value)
{
    const std::optional<double> number = numberOf(value);
    if (!number) {
        throw platform::Failure(kTypeMismatch, "The setting AlwaysOnTop in lumeno.ini is not a number.");
    }
    return *number != 0;
}

struct Edges
{
    double left, top, right, bottom;
};

Edges edgesOf(const TwipsArea& area)
{
    return {area.left, area.top, area.left + area.width, area.top + area.height};
}

// A place that is not a number (a hand-edited lumeno.ini) is taken as 0.
Twips numbersOf(Twips place)
{
    return {std::isnan(place.x) ? 0 : place.x, std::isnan(place.y) ? 0 : place.y};
}

// Whether the user can take hold of the window: some screen's work area shows at least 32 x 16 pixels
// of it. A window only partly off an edge, or partly under a panel, is left where the user put it.
bool reachable(const Edges& window, const std::vector<TwipsArea>& screens, Twips pixel)
{
    return std::any_of(screens.begin(), screens.end(), [&](const TwipsArea& area) {
        const Edges screen = edgesOf(area);
        const double shownX = std::min(window.right, screen.right) - std::max(window.left, screen.left);
        const double shownY = std::min(window.bottom, screen.bottom) - std::max(window.top, screen.top);
        return shownX >= kReachableWidth * pixel.x && shownY >= kReachableHeight * pixel.y;
    });
}

// The screen with the most of the window on it or, when it is on none, the closest one.
const TwipsArea& nearestScreen(const Edges& window, const std::vector<TwipsArea>& screens)
{
    const auto closeness = [&window](const TwipsArea& area) {
        const Edges screen = edgesOf(area);
        const double gapX = std::max({0.0, screen.left - window.right, window.left - screen.right});
        const double gapY = std::max({0.0, screen.top - window.bottom, window.top - screen.bottom});
        const double overlapX =
            std::max(0.0, std::min(window.right, screen.right) - std::max(window.left, screen.left));
        const double overlapY =
            std::max(0.0, std::min(window.bottom, screen.bottom) - std::max(window.top, screen.top));
        return std::pair(std::hypot(gapX, gapY), -overlapX * overlapY);
    };
    return *std::min_element(screens.begin(), screens.end(), [&](const TwipsArea& a, const TwipsArea& b) {
        return closeness(a) < closeness(b);
    });
}

// Where the window must go so that the user can reach it: where it is when it can be, else whole on the
// nearest screen; a window larger than that screen keeps its top left corner on it, where the drag can
// take hold of it.
Twips reachablePosition(Twips wanted, Twips size, const std::vector<TwipsArea>& screens, Twips pixel)
{
    const Twips at = numbersOf(wanted);
    const Edges window{at.x, at.y, at.x + size.x, at.y + size.y};
    if (screens.empty() || reachable(window, screens, pixel)) {
        return at;
    }
    const Edges screen = edgesOf(nearestScreen(window, screens));
    return {std::max(screen.left, std::min(at.x, screen.right - size.x)),
            std::max(screen.top, std::min(at.y, screen.bottom - size.y))};
}

// The label may make the window as large as the work area of the screen where the sign begins (its top
// band at the stored place), and no larger: a long sign then shows its start instead of running off the
// screen. Without screens to go by there is no limit.
Twips largestLabel(Twips stored, const std::vector<TwipsArea>& screens)
{
    if (screens.empty()) {
        return {kNoLimit, kNoLimit};
    }
    const Twips at = numbersOf(stored);
    const Edges start{at.x, at.y, at.x + kLabelDesignSize.x + kLabelToWindowWidth, at.y + kLabelDesignSize.y};
    const TwipsArea& screen = nearestScreen(start, screens);
    return {screen.width - kLabelToWindowWidth, screen.height};
}

} // namespace

Form1::Form1(SignWindowEnvironment environment) : env_(std::move(environment)) {}

void Form1::Show()
{
    if (!loaded_) {
        Form_Load();
        loaded_ = true;
    }
    env_.view.show();
}

void Form1::Form_Load()
{
    const Settings& s = env_.settings;
    env_.view.setLabelCaption(Getlumeno());
    TickCount_ = 0;
    levelofvisibilty(levelSetting(s.VisibilityLevel));
    setontop(flagSetting(s.AlwaysOnTop));
    env_.view.startTimer(1000);
    env_.view.setBackColor(colourSetting("BackColor", numberOf(s.BackColor)));
    env_.view.setLabelForeColor(colourSetting("ForeColor", s.ForeColor));
    env_.view.setLabelFont(env_.fonts.lblArabic);
    Form_Resize();
}

void Form1::Form_Resize()
{
    const std::optional<double> top = numberOf(env_.settings.WindowTop);
    const Twips stored{env_.settings.WindowLeft, top.value_or(0)};
    const std::vector<TwipsArea> screens = env_.view.screenAreas();
    const Twips label = env_.view.labelSize(largestLabel(stored, screens));
    const Twips size{label.x + kLabelToWindowWidth, label.y};
    // A stored place on no screen (one unplugged since, or a hand-edited lumeno.ini) would hide the sign
    // where no one can drag it back.
    const Twips placed = reachablePosition(stored, size, screens, env_.view.pixelSize());
    env_.view.setWindowPosition(placed);
    env_.view.setLabelPosition({0, 0});
    env_.view.setWindowSize(size);
    if (!(placed == stored)) {
        const Twips now = env_.view.windowPosition();
        env_.settings.WindowLeft = static_cast<float>(now.x);
        env_.settings.WindowTop = now.y;
    }
}

void Form1::setontop(bool ontop)
{
    if (unloaded_) {
        return;
    }
    env_.view.setTopmost(ontop);
}

void Form1::levelofvisibilty(std::uint8_t level)
{
    if (unloaded_) {
        return;
    }
    if (GetWindowsVersion(env_.version) != "no") {
        env_.view.setOpacity(level);
    } else {
        env_.view.showAndActivate();
    }
}

void Form1::bringToFront()
{
    if (loaded_ && !unloaded_) {
        env_.view.showAndActivate();
    }
}

void Form1::setBackColor(std::uint32_t colour)
{
    if (!unloaded_) {
        env_.view.setBackColor(colour);
    }
}

void Form1::setLabelForeColor(std::uint32_t colour)
{
    if (!unloaded_) {
        env_.view.setLabelForeColor(colour);
    }
}

void Form1::setLabelFont(const FontHolder& font)
{
    if (!unloaded_) {
        env_.view.setLabelFont(font);
    }
}

void Form1::Label1_MouseDown(int button, int /*shift*/, float x, float y)
{
    env_.view.setMousePointer(MousePointer::MoveArrow);
    DragStartX = x;
    DragStartY = y;
    Dragging_ = true;
    if (button == mouse::kRightButton && env_.showOptions) {
        env_.showOptions();
    }
}

void Form1::Label1_MouseMove(int /*button*/, int /*shift*/, float x, float y)
{
    if (!Dragging_) {
        return;
    }
    const Twips at = env_.view.windowPosition();
    env_.view.setWindowPosition({at.x + (x - DragStartX), at.y + (y - DragStartY)});
    // The window system has the last word on where the window went.
    const Twips now = env_.view.windowPosition();
    env_.settings.WindowLeft = static_cast<float>(now.x);
    env_.settings.WindowTop = now.y;
}

void Form1::Label1_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/)
{
    Dragging_ = false;
    env_.view.setMousePointer(MousePointer::Arrow);
}

double Form1::closeAfterMinutes() const
{
    // An empty or non-numeric value would close the window at once; the default time applies instead.
    const Variant& minutes = env_.settings.CloseAfterMinutes;
    const std::optional<double> number =
        std::holds_alternative<std::monostate>(minutes) ? std::nullopt : numberOf(minutes);
    return number.value_or(kFallbackCloseAfterMinutes);
}

void Form1::Timer1_Timer()
{
    if (static_cast<double>(TickCount_) >= closeAfterMinutes() * 60) {
        Unload();
        env_.program.endNow();
    }
    ++TickCount_;
}

void Form1::Unload()
{
    if (!loaded_ || unloaded_) {
        return;
    }
    unloaded_ = true;
    Form_Unload();
    env_.view.close();
}

void Form1::Form_Unload()
{
    env_.ini.WriteSettings();
}

} // namespace lumeno
