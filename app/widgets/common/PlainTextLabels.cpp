#include "widgets/common/PlainTextLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

void PlainTextLabels::install()
{
    static PlainTextLabels* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new PlainTextLabels(qApp);
    qApp->installEventFilter(installed);
}

bool PlainTextLabels::eventFilter(QObject* watched, QEvent* event)
{
    // Polish comes before a widget is first shown; Show also covers a label whose format was set
    // back to AutoText after that.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
        if (auto* label = qobject_cast<QLabel*>(watched))
            if (label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
    return QObject::eventFilter(watched, event);
}
