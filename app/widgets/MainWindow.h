/*
 * Declares the top-level window, titled with the name passed in.
 */
#pragma once

#include <QMainWindow>

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const QString& app_name = QStringLiteral("Veradesk Software"), QWidget* parent = nullptr);
};
