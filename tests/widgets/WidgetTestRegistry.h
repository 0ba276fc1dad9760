#pragma once

#include <QObject>

#include <functional>
#include <vector>

// Widget test classes register themselves so one executable runs them all.
struct WidgetTestRegistry {
    struct Entry {
        const char* name;
        std::function<QObject*()> make;
    };
    static std::vector<Entry>& entries()
    {
        static std::vector<Entry> list;
        return list;
    }
    WidgetTestRegistry(const char* name, std::function<QObject*()> make) { entries().push_back({name, std::move(make)}); }
};

// Use in the test's .cpp after the class: REGISTER_WIDGET_TEST(MainWindowTest). The class name
// must equal the file name so CTest can run it by name.
#define REGISTER_WIDGET_TEST(Class) \
    static WidgetTestRegistry Class##_registration(#Class, [] { return static_cast<QObject*>(new Class); });
