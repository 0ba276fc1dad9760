/*
 * Gives the top-level window its title and smallest size.
 */
#include "MainWindow.h"

MainWindow::MainWindow(const QString& app_name, QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(app_name);
    setMinimumSize(1200, 800);
}
