#include "WidgetTestRegistry.h"

#include "DateCalendarDialog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

// Keyboard use of the "Select Date" calendar.
class DateCalendarDialogTest final : public QObject {
    Q_OBJECT

private slots:
    // Typing a year and pressing Enter keeps the calendar open on that year (it used to close
    // it as if "Cancel" had been pressed); Enter on the day grid then takes the date.
    void enterInTheYearFieldKeepsTheCalendarOpen()
    {
        DateCalendarDialog dialog(QStringLiteral("03/07/1985"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        auto* year_button = dialog.calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
        auto* year_edit = dialog.calendar()->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
        QVERIFY(year_button && year_edit);
        QTest::mouseClick(year_button, Qt::LeftButton);
        QTRY_VERIFY(year_edit->hasFocus());
        year_edit->selectAll();
        QTest::keyClicks(year_edit, "1990");
        QTest::keyClick(year_edit, Qt::Key_Return);

        QVERIFY(dialog.isVisible());
        QVERIFY(!year_edit->isVisible());
        QCOMPARE(dialog.selected_date(), QDate(1990, 3, 7));

        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selected_date(), QDate(1990, 3, 7));
    }
};

REGISTER_WIDGET_TEST(DateCalendarDialogTest)
#include "DateCalendarDialogTest.moc"
