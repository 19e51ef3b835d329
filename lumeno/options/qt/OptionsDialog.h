#pragma once

#include "lumeno/options/OptionsView.h"

#include <memory>

namespace lumeno::qt {

// The options dialog: a fixed tool window laid out in twips, right to left. Its controls' events go
// to the dialog's logic.
class QtOptionsDialog final : public lumeno::OptionsView
{
public:
    QtOptionsDialog();
    ~QtOptionsDialog() override;

    // The logic that receives the controls' events.
    void attach(lumeno::OptionsEvents& events);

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

} // namespace lumeno::qt
