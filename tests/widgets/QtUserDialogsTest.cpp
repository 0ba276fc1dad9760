/*
 * Opens the real Qt dialogs and plays the user from inside them. Each call blocks until its dialog
 * closes, so a zero-delay timer is started first; it fires in the dialog's own event loop, finds
 * the active modal widget, notes what it shows and closes it. The locals captured by reference
 * stay alive because the call has not returned yet, and the checks on the answer and the notes
 * follow once it has.
 */
#include "widgets/common/QtUserDialogs.h"
#include "WidgetTestRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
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
        // Both widths start at 0, so the strict comparison at the end also fails if the timer
        // callback never measured anything.
        int field_width = 0;
        int text_width = 0;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* field = dialog->findChild<QLineEdit*>();
            QVERIFY(field);
            field_width = field->width();
            // Measured in the field's own font, since the width of the text depends on it.
            text_width = field->fontMetrics().horizontalAdvance(field->text());
            dialog->accept();
        });
        QtUserDialogs dialogs;
        const std::optional<QString> answer = dialogs.text_input(nullptr, "Save as Template", "Template Name:", proposed);
        QCOMPARE(answer, std::optional<QString>(proposed));
        QVERIFY2(field_width > text_width, qPrintable(QString("%1 <= %2").arg(field_width).arg(text_width)));
    }
    // A few choices are buttons; a long list (the denial statuses) is a list whose every entry
    // reads whole, and the answer is the index of the entry picked.
    void longChoicesAreAListEachReadWhole()
    {
        const QStringList statuses = {"New",
                                      "Pending Review",
                                      "Appeal - Level 1",
                                      "Appeal - Level 2",
                                      "Appeal - Level 3",
                                      "Partially Paid",
                                      "Written Off"};
        QStringList listed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            auto* list = dialog ? dialog->findChild<QComboBox*>() : nullptr;
            // Rejecting matters here: choose() would otherwise stay blocked and the comparisons
            // would never be reached.
            if (!list) { // not a list: close whatever was shown, the comparisons below fail
                if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    shown->reject();
                return;
            }
            // A fixed list admits no typed text, so the answer can always be given as an index.
            QVERIFY(!list->isEditable());
            for (int i = 0; i < list->count(); ++i)
                listed << list->itemText(i);
            // Index 3 is "Appeal - Level 2", counting from "New" as 0.
            list->setCurrentIndex(3);
            dialog->accept();
        });
        QtUserDialogs dialogs;
        QCOMPARE(dialogs.choose(nullptr, "Denial Status", "Status of the denial of claim 42:", statuses),
                 std::optional<int>(3));
        QCOMPARE(listed, statuses);

        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        // Cancelling gives an empty optional, which stays distinct from index 0, the first entry.
        QCOMPARE(dialogs.choose(nullptr, "Denial Status", "Status:", statuses), std::optional<int>());

        QString clicked;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // The button is found by its text because a message box may arrange its buttons by
            // platform. The answer is the position in the options passed in, so "Export All" is 1
            // wherever it appears.
            for (QAbstractButton* button : box->buttons())
                if (button->text() == "Export All") {
                    clicked = button->text();
                    button->click();
                }
        });
        QCOMPARE(dialogs.choose(nullptr, "Claims with Errors", "2 claims have errors.", {"Export Others", "Export All"}),
                 std::optional<int>(1));
        QCOMPARE(clicked, QString("Export All"));
    }
};

REGISTER_WIDGET_TEST(QtUserDialogsTest)
#include "QtUserDialogsTest.moc"
