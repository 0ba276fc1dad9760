/*
 * Waits for the window's first paint, reads the claims on a thread, then hands control back to the
 * interface thread by a queued call that joins the thread and emits loaded().
 */
#include "widgets/main/StoreLoader.h"

#include "store/Database.h"

#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

StoreLoader::StoreLoader(Database* database, QWidget* window)
    : QObject(window), m_database(database), m_window(window)
{
    window->installEventFilter(this);
}

StoreLoader::~StoreLoader()
{
    if (m_worker.joinable())
        m_worker.join();
}

bool StoreLoader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Paint && !m_started) {
        m_started = true;
        m_window->removeEventFilter(this);
        QTimer::singleShot(0, this, &StoreLoader::start); // after this paint has been drawn
    }
    return QObject::eventFilter(watched, event);
}

void StoreLoader::start()
{
    m_worker = std::thread([this] {
        m_database->read_claims();
        // Queued so that finish() runs on this object's thread; called directly, the worker would
        // join itself.
        QMetaObject::invokeMethod(this, &StoreLoader::finish, Qt::QueuedConnection);
    });
}

void StoreLoader::finish()
{
    m_worker.join();
    emit loaded();
}
