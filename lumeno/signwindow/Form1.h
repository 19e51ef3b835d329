#pragma once

#include "SignWindowView.h"
#include "lumeno/calendar/DaySign.h"
#include "lumeno/settings/FontHolders.h"
#include "lumeno/settings/Settings.h"

#include <string>

namespace lumeno {

// The sign window: shows the day's sign in the colours and font of the settings.
class Form1
{
public:
    Form1(Settings& settings, FrmFonts& fonts, DaySign& daySign, SignWindowView& view)
        : settings_(settings), fonts_(fonts), daySign_(daySign), view_(view)
    {}

    // Loads the window on the first call, then shows it. Failures of the load pass to the caller.
    void Show();
    std::string Getlumeno() { return daySign_.Getlumeno(); }

private:
    void Form_Load();

    Settings& settings_;
    FrmFonts& fonts_;
    DaySign& daySign_;
    SignWindowView& view_;
    bool loaded_ = false;
};

} // namespace lumeno
