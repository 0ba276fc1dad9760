#include "MainWindow.h"
#include "paths.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QDir::setCurrent(paths::APP_DIR());
    QApplication app(argc, argv);
    MainWindow window(QStringLiteral("Veradesk Medical Billing"));
    window.showMaximized();
    return app.exec();
}
