#pragma once

#include "QtApplication.h"

#include <QApplication>
#include <QtGlobal>

namespace platform::qt {

// The tests' one application, on Qt's offscreen platform at its 96 DPI (15 twips to the pixel). It
// lives as long as the process, like Qt wants.
inline QtApplication& offscreenApplication()
{
    static QtApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QtApplication("lumeno_platform_qt_test");
        made->get();
        return made;
    }();
    return *application;
}

} // namespace platform::qt
