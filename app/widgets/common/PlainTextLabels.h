#pragma once

#include <QObject>

// Names and values typed by users or read from files (a patient named "<b>EVIL</b><br>...") are
// shown as the text they are, never as markup. A label left to guess its format (Qt::AutoText)
// would render such a name as HTML; this filter, installed once on the application, makes every
// such label plain text as it is first shown. A label that shows markup of our own says so with
// setTextFormat(Qt::RichText) and escapes what it quotes (toHtmlEscaped).
class PlainTextLabels final : public QObject {
    Q_OBJECT
public:
    // Installs the one filter on the running application (once; later calls do nothing).
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
