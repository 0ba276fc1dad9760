#pragma once

#include <QObject>

class QWidget;

// For the start-up benchmark only: with VERADESK_STARTUP_PROBE set in the environment, prints
// "first_paint" on standard output once the main window has been painted, then, once the store
// has been read (store_loaded()), "store_loaded peak_rss_kb=N" and ends the application. The
// user never sets it, so nothing changes for them.
class StartupProbe final : public QObject {
    Q_OBJECT
public:
    // Null unless the environment asks for the probe.
    static StartupProbe* install_if_asked(QWidget* window);

    void store_loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StartupProbe(QWidget* window);

    QWidget* m_window;
    bool m_paint_seen = false;
    bool m_painted = false;
    bool m_loaded = false;
};
