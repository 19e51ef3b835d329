#pragma once

namespace platform::win32 {

// Which of the system's two forms of a function an adapter calls.
enum class TextForm
{
    Wide, // the W functions; the port's UTF-8 text goes to UTF-16
    Ansi, // the A functions; the port's text is passed as it is, in the system's ANSI code page
};

} // namespace platform::win32
