#include "Form1.h"

#include "MdlGlogal.h"
#include "lumeno/settings/VariantValues.h"
#include "platform/Failure.h"

#include <utility>

namespace lumeno {
namespace {

constexpr std::uint32_t kOverflow = 6;
constexpr std::uint32_t kTypeMismatch = 13;
constexpr double kLabelToWindowWidth = 100; // twips of window beside the label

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
    env_.view.setWindowPosition({env_.settings.WindowLeft, top.value_or(0)});
    env_.view.setLabelPosition({0, 0});
    const Twips label = env_.view.labelSize();
    env_.view.setWindowSize({label.x + kLabelToWindowWidth, label.y});
}

void Form1::setontop(bool ontop)
{
    env_.view.setTopmost(ontop);
}

void Form1::levelofvisibilty(std::uint8_t level)
{
    if (GetWindowsVersion(env_.version) != "no") {
        env_.view.setOpacity(level);
    } else {
        env_.view.showAndActivate();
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
