#include "widgets/common/QtUserDialogs.h"
#include "WidgetTestRegistry.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

// The Qt implementation of the dialogs interface, as far as it shapes its dialogs itself.
class QtUserDialogsTest final : public QObject {
    Q_OBJECT
private slots:
    // The "Save as Template" prompt shows its whole proposed name.
    void textPromptIsWideEnoughForItsText()
    {
        const QString proposed = "Template - Template - Thompson, Robert J (12)";
        int field_width = 0;
        int text_width = 0;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* field = dialog->findChild<QLineEdit*>();
            QVERIFY(field);
            field_width = field->width();
            text_width = field->fontMetrics().horizontalAdvance(field->text());
            dialog->accept();
        });
        QtUserDialogs dialogs;
        const std::optional<QString> answer = dialogs.text_input(nullptr, "Save as Template", "Template Name:", proposed);
        QCOMPARE(answer, std::optional<QString>(proposed));
        QVERIFY2(field_width > text_width, qPrintable(QString("%1 <= %2").arg(field_width).arg(text_width)));
    }
};

REGISTER_WIDGET_TEST(QtUserDialogsTest)
#include "QtUserDialogsTest.moc"
