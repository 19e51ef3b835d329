#pragma once

#include <string>

namespace lumeno {

// A toolkit-free stand-in for a label that only holds a font.
struct FontHolder
{
    std::string family;
    float size = 0; // points
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontHolder&, const FontHolder&) = default;

    // Sizes a font can take; anything else is refused, as a font object refuses it.
    static constexpr float kMinimumSize = 0.0f; // exclusive
    static constexpr float kMaximumSize = 2160.0f;
    static bool acceptsSize(float points) { return points > kMinimumSize && points <= kMaximumSize; }
};

// The hidden form that holds the program's fonts: six current holders, six constant defaults.
struct FrmFonts
{
    FontHolder lblArabic; // the sign's font
    FontHolder lblEurop;
    FontHolder lblCoptic;
    FontHolder lblGreek;
    FontHolder lblHebrow;
    FontHolder lblListsFont;

    static const FontHolder lblArabicDefault;
    static const FontHolder lblEuropDefault;
    static const FontHolder lblCopticDefault;
    static const FontHolder lblGreekDefault;
    static const FontHolder lblHebrowDefault;
    static const FontHolder lblListsDefaultFont;
};

} // namespace lumeno
