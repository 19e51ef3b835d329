#pragma once

#include "SignWindowView.h"
#include "lumeno/calendar/DaySign.h"
#include "lumeno/settings/FontHolders.h"
#include "lumeno/settings/ModIni.h"
#include "lumeno/settings/Settings.h"
#include "platform/ProgramServices.h"
#include "platform/VersionProbe.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lumeno {

struct SignWindowEnvironment
{
    Settings& settings;
    FrmFonts& fonts;
    ModIni& ini;
    DaySign& daySign;
    SignWindowView& view;
    const platform::VersionProbe& version;
    platform::ProgramServices& program;
    std::function<void()> showOptions; // opens the options dialog, or brings the open one to the front
};

// The sign window: shows the day's sign, follows the mouse while a button is held on it, opens the
// options on a right press and closes itself, and the program, after CloseAfterMinutes minutes.
class Form1 final : public SignWindowEvents
{
public:
    // Minutes to close after when CloseAfterMinutes holds no number.
    static constexpr double kFallbackCloseAfterMinutes = 3;

    explicit Form1(SignWindowEnvironment environment);

    // Loads the window on the first call, then shows it. Failures of the load pass to the caller.
    void Show();
    std::string Getlumeno() { return env_.daySign.Getlumeno(); }
    // Places the window at WindowLeft/WindowTop, sized to the label plus 100 twips of width; moves it
    // only when no screen shows enough of it to take hold of.
    void Form_Resize();
    void setontop(bool ontop);
    void levelofvisibilty(std::uint8_t level);
    // A later start of lumeno on the same settings: the shown sign comes to the front, as it is.
    void bringToFront();

    // What the options dialog sets on the window. Once the window has gone, a save of the options still
    // open changes nothing on screen: the closed sign does not come back, half alive, without its timer.
    void setBackColor(std::uint32_t colour);
    void setLabelForeColor(std::uint32_t colour);
    void setLabelFont(const FontHolder& font);

    // Events of the window.
    void Label1_MouseDown(int button, int shift, float x, float y) override;
    void Label1_MouseMove(int button, int shift, float x, float y) override;
    void Label1_MouseUp(int button, int shift, float x, float y) override;
    void Timer1_Timer() override;
    // The settings are written once, whatever takes the window away.
    void Unload() override;

    bool Dragging() const { return Dragging_; }
    std::int64_t TickCount() const { return TickCount_; }

private:
    void Form_Load();
    void Form_Unload();
    double closeAfterMinutes() const;

    SignWindowEnvironment env_;
    bool loaded_ = false;
    bool unloaded_ = false;
    // Ticks since the load; 64 bits so that every close time the options offer is reached.
    std::int64_t TickCount_ = 0;
    bool Dragging_ = false;
    float DragStartX = 0;
    float DragStartY = 0;
};

} // namespace lumeno
