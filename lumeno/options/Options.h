#pragma once

#include "OptionsView.h"
#include "lumeno/settings/FontHolders.h"
#include "lumeno/settings/ModIni.h"
#include "lumeno/settings/Settings.h"
#include "lumeno/signwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/ProgramServices.h"
#include "platform/VersionProbe.h"

#include <string>
#include <vector>

namespace lumeno {

struct OptionsEnvironment
{
    Settings& settings;
    FrmFonts& fonts;
    ModIni& ini;
    Form1& form1;
    OptionsView& view;
    platform::ColorDialog& colorDialog;
    platform::FontDialog& fontDialog;
    platform::MessageBoxService& messages;
    const platform::VersionProbe& version;
    platform::ProgramServices& program;
};

// The options dialog: edits copies of the sign window's settings; only its save applies and stores them.
class Options final : public OptionsEvents
{
public:
    static const std::vector<std::string> kCombo1Items;
    static const std::vector<std::string> kCombo2Items;

    explicit Options(OptionsEnvironment environment);

    // Loads and shows the dialog, or brings the open one to the front with its unsaved changes.
    void ShowOrBringToFront();
    bool isLoaded() const { return loaded_; }

    // Events of the dialog's controls.
    void PictureColor_Click(int index) override;
    void Command3_Click() override;
    void Combo2_DropDown() override;
    void Command2_Click() override;
    void Command1_Click() override;
    void Command4_Click() override;
    // As cancel.
    void Form_Unload() override;

private:
    void Form_Load();
    void showSetting(OptionsList list, const std::vector<std::string>& items, const Variant& value);

    OptionsEnvironment env_;
    bool loaded_ = false;
};

} // namespace lumeno
