#pragma once

#include "common/Json.h"

#include <QCompleter>
#include <QPointer>
#include <QStringList>

class QAbstractItemView;
class QLineEdit;

// Drop-down of the practice's own codes for a procedure or diagnosis input of the claim form:
// matches anywhere in "[TYPE] code - description", case-insensitive; choosing an entry leaves
// only the bare code in the input. The list opens just below the input as the form shows it.
class CodeCompleter final : public QCompleter {
    Q_OBJECT
public:
    // Attaches itself to the input (the input owns it).
    CodeCompleter(const QStringList& entries, QLineEdit* input);

    // "[TYPE] code - description" for every code with a non-empty code; descriptions longer
    // than 40 characters are cut to 40 and followed by "...".
    static QStringList entries(const Json& custom_codes);
    static QString display_text(const Json& custom_code);
    // The code of a display text: after the first "] ", before the first " - ", trimmed;
    // empty when the text has no " - ".
    static QString bare_code(const QString& display_text);

signals:
    // The bare code of a chosen entry has just been written into the input.
    void code_chosen(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place_popup_below_input();

    QPointer<QLineEdit> m_input;
    QPointer<QAbstractItemView> m_popup;
};
