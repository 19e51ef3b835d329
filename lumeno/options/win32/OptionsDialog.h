#pragma once

#include "lumeno/options/OptionsView.h"

#include <memory>

namespace lumeno::win32 {

// The options dialog: a fixed tool window laid out in twips, its texts right to left. Its controls' events
// go to the dialog's logic. Closing hides it; the next opening shows the same window again.
class Win32OptionsDialog final : public lumeno::OptionsView
{
public:
    Win32OptionsDialog();
    ~Win32OptionsDialog() override;
    Win32OptionsDialog(const Win32OptionsDialog&) = delete;
    Win32OptionsDialog& operator=(const Win32OptionsDialog&) = delete;

    // The logic that receives the controls' events.
    void attach(lumeno::OptionsEvents& events);
    // The dialog's handle (an HWND).
    void* handle() const;

    void setCheck1(int value) override;
    int check1() const override;
    void setListItems(lumeno::OptionsList list, const std::vector<std::string>& items) override;
    void setListText(lumeno::OptionsList list, const std::string& text) override;
    std::string listText(lumeno::OptionsList list) const override;
    void setSwatchColour(int index, std::uint32_t colour) override;
    std::uint32_t swatchColour(int index) const override;
    void show() override;
    void bringToFront() override;
    void close() override;

private:
    class Window;
    std::unique_ptr<Window> window_;
};

} // namespace lumeno::win32
