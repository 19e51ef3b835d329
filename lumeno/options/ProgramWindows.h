#pragma once

#include "Options.h"
#include "lumeno/calendar/DaySign.h"
#include "lumeno/settings/FontHolders.h"
#include "lumeno/settings/ModIni.h"
#include "lumeno/settings/Settings.h"
#include "lumeno/signwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/ProgramServices.h"
#include "platform/VersionProbe.h"

#include <optional>
#include <utility>

namespace lumeno {

// What lumeno's windows share with the rest of the program.
struct ProgramWindowsEnvironment
{
    Settings& settings;
    FrmFonts& fonts;
    ModIni& ini;
    DaySign& daySign;
    platform::ColorDialog& colorDialog;
    platform::FontDialog& fontDialog;
    platform::MessageBoxService& messages;
    const platform::VersionProbe& version;
    platform::ProgramServices& program;
};

// lumeno's two windows on one toolkit: the sign window, and the options dialog, made on its first opening.
// Each view is attached to its logic; the options apply themselves to the sign window.
template <typename SignView, typename OptionsDialog>
class ProgramWindows
{
public:
    // The sign window's view is made from `signViewArguments`; the options dialog's takes none.
    template <typename... SignViewArguments>
    explicit ProgramWindows(const ProgramWindowsEnvironment& environment,
                            SignViewArguments&&... signViewArguments)
        : env_(environment), signView_(std::forward<SignViewArguments>(signViewArguments)...),
          form1_({env_.settings, env_.fonts, env_.ini, env_.daySign, signView_, env_.version, env_.program,
                  [this] { showOptions(); }})
    {
        signView_.attach(form1_);
    }
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    Form1& form1() { return form1_; }
    SignView& signView() { return signView_; }
    // Null until the options first open.
    OptionsDialog* optionsView() { return options_ ? &options_->view : nullptr; }

private:
    struct OptionsWindow
    {
        OptionsWindow(const ProgramWindowsEnvironment& env, Form1& form1)
            : logic({env.settings, env.fonts, env.ini, form1, view, env.colorDialog, env.fontDialog,
                     env.messages, env.version, env.program})
        {
            view.attach(logic);
        }

        OptionsDialog view;
        Options logic;
    };

    // Opens the options dialog, or brings the open one to the front.
    void showOptions()
    {
        if (!options_) {
            options_.emplace(env_, form1_);
        }
        options_->logic.ShowOrBringToFront();
    }

    ProgramWindowsEnvironment env_;
    // Before the sign window, so that the dialog is destroyed after it.
    std::optional<OptionsWindow> options_;
    SignView signView_;
    Form1 form1_;
};

} // namespace lumeno
