#pragma once

#include <QObject>

#include <thread>

class Database;
class QWidget;

// Reads a year of claims (Database::read_claims, about a second) on a worker thread once the
// window has been painted, so the window comes first and stays live meanwhile; loaded() is
// emitted on the interface thread when the claims are in. Until then nothing else may call the
// store: the main window keeps the user out (MainWindow::set_store_loading).
class StoreLoader final : public QObject {
    Q_OBJECT
public:
    StoreLoader(Database* database, QWidget* window);
    // Waits for a read still running (the window closed while the claims were read).
    ~StoreLoader() override;

signals:
    void loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void finish();

    Database* m_database;
    QWidget* m_window;
    bool m_started = false;
    std::thread m_worker;
};
