#include "WidgetTestRegistry.h"
#include "widgets/common/PlainTextLabels.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>
#include <cstring>

// Runs one registered test class (named on the command line) or all of them.
int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PlainTextLabels::install(); // as the application does
    const char* only = argc > 1 ? argv[1] : nullptr;
    int failures = 0;
    int ran = 0;
    for (const auto& entry : WidgetTestRegistry::entries()) {
        if (only && std::strcmp(only, entry.name) != 0)
            continue;
        QObject* test = entry.make();
        char* args[] = {argv[0]};
        failures += QTest::qExec(test, 1, args);
        delete test;
        ++ran;
    }
    if (ran == 0) {
        std::fprintf(stderr, "no test class named %s\n", only ? only : "(any)");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
