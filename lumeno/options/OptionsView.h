#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumeno {

enum class OptionsList
{
    Combo1, // minutes until the sign closes
    Combo2, // translucency level
};

// What the options dialog's controls tell its logic.
class OptionsEvents
{
public:
    virtual ~OptionsEvents() = default;

    virtual void PictureColor_Click(int index) = 0;
    virtual void Command3_Click() = 0; // fonts
    virtual void Combo2_DropDown() = 0;
    virtual void Command2_Click() = 0; // save
    virtual void Command1_Click() = 0; // cancel
    virtual void Command4_Click() = 0; // end the program
    // The dialog's window was closed by the user.
    virtual void Form_Unload() = 0;
};

// The options dialog on screen, as its logic drives it. Swatch indexes are those of PictureColor:
// 0 the text colour, 2 the background colour.
class OptionsView
{
public:
    virtual ~OptionsView() = default;

    // Check1, element 1: 0 unticked, 1 ticked.
    virtual void setCheck1(int value) = 0;
    virtual int check1() const = 0;

    virtual void setListItems(OptionsList list, const std::vector<std::string>& items) = 0;
    // Selects the item with this text.
    virtual void setListText(OptionsList list, const std::string& text) = 0;
    virtual std::string listText(OptionsList list) const = 0;

    virtual void setSwatchColour(int index, std::uint32_t colour) = 0;
    virtual std::uint32_t swatchColour(int index) const = 0;

    // Modeless, without owner.
    virtual void show() = 0;
    virtual void bringToFront() = 0;
    virtual void close() = 0;
};

} // namespace lumeno
