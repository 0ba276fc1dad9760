#include "widgets/form/CodeCompleter.h"

#include "widgets/common/Styles.h"

#include "common/JsonText.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStringListModel>

namespace {

QString text_member(const Json& record, const char* key)
{
    return QString::fromStdString(JsonText::member_as_written(record, key));
}

} // namespace

CodeCompleter::CodeCompleter(const QStringList& entries, QLineEdit* input)
    : QCompleter(new QStringListModel(entries), input)
{
    model()->setParent(this);
    setCaseSensitivity(Qt::CaseInsensitive);
    setFilterMode(Qt::MatchContains);
    setCompletionMode(QCompleter::PopupCompletion);
    popup()->setStyleSheet(Styles::completer_popup());
    popup()->setMinimumWidth(300);
    input->setCompleter(this);
    // The input writes the whole entry itself, through a connection it makes anew on every
    // focus-in (so after this one); queued, the bare code replaces it once that has run.
    connect(
        this, QOverload<const QString&>::of(&QCompleter::activated), input,
        [input](const QString& text) {
            const QString code = bare_code(text);
            if (!code.isEmpty())
                input->setText(code);
        },
        Qt::QueuedConnection);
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
