#include "Form1.h"

#include "lumeno/settings/VariantValues.h"
#include "platform/Failure.h"

namespace lumeno {
namespace {

constexpr std::uint32_t kTypeMismatch = 13;

std::uint32_t colourSetting(const char* name, std::optional<double> number)
{
    const std::optional<std::uint32_t> colour = number ? colourOf(*number) : std::nullopt;
    if (!colour) {
        throw platform::Failure(kTypeMismatch, std::string("Type mismatch: the setting ") + name +
                                                   " in lumeno.ini is not a colour value.");
    }
    return *colour;
}

} // namespace

void Form1::Show()
{
    if (!loaded_) {
        Form_Load();
        loaded_ = true;
    }
    view_.show();
}

void Form1::Form_Load()
{
    view_.setLabelCaption(Getlumeno());
    view_.setBackColor(colourSetting("BackColor", numberOf(settings_.BackColor)));
    view_.setLabelForeColor(colourSetting("ForeColor", settings_.ForeColor));
    view_.setLabelFont(fonts_.lblArabic);
}

} // namespace lumeno
