#include "widgets/main/StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// The most memory the process has held (VmHWM), in kB; 0 where the system does not say.
long long peak_rss_kb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

StartupProbe* StartupProbe::install_if_asked(QWidget* window)
{
    if (qEnvironmentVariableIsEmpty("VERADESK_STARTUP_PROBE") || !window)
        return nullptr;
    return new StartupProbe(window);
}

StartupProbe::StartupProbe(QWidget* window)
    : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Paint && !m_paint_seen) {
        m_paint_seen = true;
        // Said once the paint event has been handled, which the next turn of the loop follows.
        QTimer::singleShot(0, this, [this] {
            m_painted = true;
            std::printf("first_paint\n");
            std::fflush(stdout);
            if (m_loaded)
                store_loaded();
        });
    }
    return QObject::eventFilter(watched, event);
}

void StartupProbe::store_loaded()
{
    m_loaded = true;
    if (!m_painted)
        return;
    std::printf("store_loaded peak_rss_kb=%lld\n", peak_rss_kb());
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
