#pragma once

#include "lumeno/settings/FontHolders.h"

#include <cstdint>
#include <string>

namespace lumeno {

// What the sign window's logic asks of the window on screen.
class SignWindowView
{
public:
    virtual ~SignWindowView() = default;

    virtual void setLabelCaption(const std::string& text) = 0;
    // Colours are 0x00BBGGRR, or a system colour when the top bit is set.
    virtual void setBackColor(std::uint32_t colour) = 0;
    virtual void setLabelForeColor(std::uint32_t colour) = 0;
    virtual void setLabelFont(const FontHolder& font) = 0;
    virtual void show() = 0;
};

} // namespace lumeno
