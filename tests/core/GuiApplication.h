#pragma once

#include <QGuiApplication>

// Fonts, painting and the PDF writer need a GUI application (offscreen in the tests): one for
// the whole test run, made by the first test that needs it.
inline void ensure_gui_application()
{
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
}
