#pragma once

#include "platform/CivilDate.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace lumeno {

// A value of changing kind: nothing, a 16-bit integer, a 32-bit integer, a floating number or a text.
using Variant = std::variant<std::monostate, std::int16_t, std::int32_t, double, std::string>;

// One font of the settings file: four texts, converted only when applied to a font holder.
struct FontBlock
{
    std::string bold;   // "True" or "False"
    std::string italic; // "True" or "False"
    std::string name;
    std::string size; // points, point as decimal separator, e.g. "20.25"

    friend bool operator==(const FontBlock&, const FontBlock&) = default;
};

// Every field of lumeno.ini, in file order. Most are only carried along: read, kept and written back.
// The arrays are zero-based here; the comments give the file's own numbering.
struct Settings
{
    std::string DatabasePath;                    // line 1
    std::string RootFolder;                      // line 2
    std::string ImagesFolder;                    // line 3
    std::string MapsFolder;                      // line 4
    std::string ExplainFolder;                   // line 5
    std::string ExtraFolder;                     // line 6, has no default
    std::string AudioFolder;                     // line 7
    std::int16_t Language = 0;                   // line 8: 0 English start-up texts, else Arabic
    std::int16_t CarriedNumber = 0;              // line 9
    FontBlock ArabicFont;                        // lines 10-13
    std::array<std::int32_t, 5> CarriedColors{}; // lines 14-18, elements 1 to 5
    std::int16_t CarriedFlag1 = 0;               // line 19
    std::int16_t StartAtToday = 0;               // line 20
    platform::CivilDate CurrentDate;             // line 21
    std::int16_t CarriedFlag2 = 0;               // line 22
    std::int16_t CarriedFlag3 = 0;               // line 23
    std::int16_t CarriedFlag4 = 0;               // line 24
    std::int16_t CarriedFlag5 = 0;               // line 25
    std::array<std::int16_t, 3> CarriedFlagsA{}; // lines 26-31, interleaved with B: A1 B1 A2 B2 A3 B3
    std::array<std::int16_t, 3> CarriedFlagsB{};
    std::array<std::int16_t, 4> CarriedFlagsC{};   // lines 32-35, elements 0 to 3
    std::array<std::int16_t, 140> CarriedLayout{}; // lines 36-175, element n on line 35 + n
    FontBlock EuropeanFont;                        // lines 176-179
    FontBlock CopticFont;                          // lines 180-183
    FontBlock GreekFont;                           // lines 184-187
    FontBlock HebrewFont;                          // lines 188-191
    FontBlock ListsFont;                           // lines 192-195
    Variant CloseAfterMinutes;                     // line 196
    Variant CarriedValue;                          // line 197
    Variant VisibilityLevel;                       // line 198: translucency 0 to 255
    Variant AlwaysOnTop;                           // line 199
    Variant WindowTop;                             // line 200, twips
    float WindowLeft = 0;                          // line 201, twips
    Variant BackColor;                             // line 202, 0x00BBGGRR
    float ForeColor = 0;                           // line 203, 0x00BBGGRR

    friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr int kSettingsFileLines = 203;

} // namespace lumeno
