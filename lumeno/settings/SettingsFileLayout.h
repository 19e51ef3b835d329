#pragma once

#include "Settings.h"

#include <cstddef>
#include <type_traits>

namespace lumeno {

// Lines a field of lumeno.ini takes: a font block spans four, every other field one.
template <class Field>
constexpr int settingsFileLinesOf()
{
    return std::is_same_v<std::remove_const_t<Field>, FontBlock> ? 4 : 1;
}

// The one description of lumeno.ini: every field of the record, in file order, with the line it starts
// on and its name. Reading and writing both walk it, so the two cannot disagree on where a field is.
// `visit(line, name, field)` is called with a reference to the field; its type is the field's kind
// (text, 16- or 32-bit integer, single, variant, date or font block).
template <class SettingsRecord, class Visit>
requires std::is_same_v<std::remove_const_t<SettingsRecord>, Settings>
void visitSettingsFileFields(SettingsRecord& s, Visit&& visit)
{
    visit(1, "DatabasePath", s.DatabasePath);
    visit(2, "RootFolder", s.RootFolder);
    visit(3, "ImagesFolder", s.ImagesFolder);
    visit(4, "MapsFolder", s.MapsFolder);
    visit(5, "ExplainFolder", s.ExplainFolder);
    visit(6, "ExtraFolder", s.ExtraFolder);
    visit(7, "AudioFolder", s.AudioFolder);
    visit(8, "Language", s.Language);
    visit(9, "CarriedNumber", s.CarriedNumber);
    visit(10, "ArabicFont", s.ArabicFont);
    for (std::size_t i = 0; i < s.CarriedColors.size(); ++i) {
        visit(14 + static_cast<int>(i), "CarriedColors", s.CarriedColors[i]);
    }
    visit(19, "CarriedFlag1", s.CarriedFlag1);
    visit(20, "StartAtToday", s.StartAtToday);
    visit(21, "CurrentDate", s.CurrentDate);
    visit(22, "CarriedFlag2", s.CarriedFlag2);
    visit(23, "CarriedFlag3", s.CarriedFlag3);
    visit(24, "CarriedFlag4", s.CarriedFlag4);
    visit(25, "CarriedFlag5", s.CarriedFlag5);
    // A and B take turns.
    for (std::size_t i = 0; i < s.CarriedFlagsA.size(); ++i) {
        visit(26 + 2 * static_cast<int>(i), "CarriedFlagsA", s.CarriedFlagsA[i]);
        visit(27 + 2 * static_cast<int>(i), "CarriedFlagsB", s.CarriedFlagsB[i]);
    }
    for (std::size_t i = 0; i < s.CarriedFlagsC.size(); ++i) {
        visit(32 + static_cast<int>(i), "CarriedFlagsC", s.CarriedFlagsC[i]);
    }
    for (std::size_t i = 0; i < s.CarriedLayout.size(); ++i) {
        visit(36 + static_cast<int>(i), "CarriedLayout", s.CarriedLayout[i]);
    }
    visit(176, "EuropeanFont", s.EuropeanFont);
    visit(180, "CopticFont", s.CopticFont);
    visit(184, "GreekFont", s.GreekFont);
    visit(188, "HebrewFont", s.HebrewFont);
    visit(192, "ListsFont", s.ListsFont);
    visit(196, "CloseAfterMinutes", s.CloseAfterMinutes);
    visit(197, "CarriedValue", s.CarriedValue);
    visit(198, "VisibilityLevel", s.VisibilityLevel);
    visit(199, "AlwaysOnTop", s.AlwaysOnTop);
    visit(200, "WindowTop", s.WindowTop);
    visit(201, "WindowLeft", s.WindowLeft);
    visit(202, "BackColor", s.BackColor);
    visit(203, "ForeColor", s.ForeColor);
}

} // namespace lumeno
