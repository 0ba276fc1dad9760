#include "widgets/form/CodeCompleter.h"

#include "widgets/common/Styles.h"

#include "common/JsonText.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QScreen>
#include <QStringListModel>

namespace {

QString text_member(const Json& record, const char* key)
{
    return QString::fromStdString(JsonText::member_as_written(record, key));
}

} // namespace

CodeCompleter::CodeCompleter(const QStringList& entries, QLineEdit* input)
    : QCompleter(new QStringListModel(entries), input), m_input(input)
{
    model()->setParent(this);
    setCaseSensitivity(Qt::CaseInsensitive);
    setFilterMode(Qt::MatchContains);
    setCompletionMode(QCompleter::PopupCompletion);
    popup()->setStyleSheet(Styles::completer_popup());
    popup()->setMinimumWidth(300);
    m_popup = popup();
    m_popup->installEventFilter(this);
    input->setCompleter(this);
    // The input writes the whole entry itself, through a connection it makes on every focus-in
    // and drops on every focus-out (with every other connection that has the input as its
    // receiver). This one lives with the completer and is queued, so the bare code replaces
    // the entry once the input's own handler has run, however often the input was focused.
    connect(
        this, QOverload<const QString&>::of(&QCompleter::activated), this,
        [this](const QString& text) {
            const QString code = bare_code(text);
            if (code.isEmpty() || !m_input)
                return;
            m_input->setText(code);
            emit code_chosen(code);
        },
        Qt::QueuedConnection);
}

bool CodeCompleter::eventFilter(QObject* watched, QEvent* event)
{
    // The completer places its list by the input's own window, which for an input laid over
    // the form picture is not where the form shows it.
    if (watched == m_popup && (event->type() == QEvent::Show || event->type() == QEvent::Move))
        place_popup_below_input();
    return QCompleter::eventFilter(watched, event);
}

void CodeCompleter::place_popup_below_input()
{
    QGraphicsProxyWidget* proxy = m_input ? m_input->graphicsProxyWidget() : nullptr;
    if (!proxy || !proxy->scene() || proxy->scene()->views().isEmpty() || !m_popup)
        return;
    QGraphicsView* view = proxy->scene()->views().first();
    const QRectF box = proxy->sceneBoundingRect();
    const QPoint below = view->viewport()->mapToGlobal(view->mapFromScene(box.bottomLeft()));
    QPoint target = below;
    if (QScreen* screen = view->screen()) {
        const QRect available = screen->availableGeometry();
        if (below.y() + m_popup->height() > available.bottom()) {
            const QPoint above = view->viewport()->mapToGlobal(view->mapFromScene(box.topLeft()));
            target.setY(above.y() - m_popup->height());
        }
    }
    if (m_popup->pos() != target)
        m_popup->move(target);
}

QStringList CodeCompleter::entries(const Json& custom_codes)
{
    QStringList list;
    if (!custom_codes.is_array())
        return list;
    for (const Json& code : custom_codes) {
        if (text_member(code, "code").isEmpty())
            continue;
        list << display_text(code);
    }
    return list;
}

QString CodeCompleter::display_text(const Json& custom_code)
{
    const QString type = text_member(custom_code, "type");
    QString description = text_member(custom_code, "description");
    if (description.size() > 40)
        description = description.left(40) + QStringLiteral("...");
    QString text = type.isEmpty() ? QString() : QStringLiteral("[%1] ").arg(type);
    return text + text_member(custom_code, "code") + QStringLiteral(" - ") + description;
}

QString CodeCompleter::bare_code(const QString& display_text)
{
    QString rest = display_text;
    const int bracket = rest.indexOf(QStringLiteral("] "));
    if (bracket >= 0)
        rest = rest.mid(bracket + 2);
    const int dash = rest.indexOf(QStringLiteral(" - "));
    if (dash < 0)
        return QString();
    return rest.left(dash).trimmed();
}
