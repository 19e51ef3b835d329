#include "QtColours.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::qt {
namespace {

// The system colour indexes the program's settings may name, and their palette roles.
QPalette::ColorRole roleOf(std::uint32_t index)
{
    switch (index) {
    case 5:
        return QPalette::Base; // window background
    case 8:
        return QPalette::Text; // window text
    case 13:
        return QPalette::Highlight; // selected item
    case 14:
        return QPalette::HighlightedText; // text of a selected item
    case 15:
        return QPalette::Button; // button face
    case 18:
        return QPalette::ButtonText;
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor toQColor(std::uint32_t colour)
{
    if ((colour & 0x80000000u) != 0) {
        return QGuiApplication::palette().color(roleOf(colour & 0xFFu));
    }
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

} // namespace platform::qt
