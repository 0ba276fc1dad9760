#include "WidgetTestRegistry.h"

#include "widgets/form/DateCalendarDialog.h"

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

    // The date taken is the day marked on the page shown: turning the page with the arrow or
    // the month menu carries the day along (the calendar alone would keep the old page's day).
    void turningThePageCarriesTheDay()
    {
        DateCalendarDialog dialog(QStringLiteral("01/31/2026"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* next = dialog.calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
        QVERIFY(next);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(dialog.selected_date(), QDate(2026, 2, 28));
        dialog.calendar()->setCurrentPage(2026, 7);
        QCOMPARE(dialog.selected_date(), QDate(2026, 7, 28));
    }

    // The month and year buttons stay readable (dark red on light) under the pointer.
    void navigationButtonsStayReadableWhenHovered()
    {
        DateCalendarDialog dialog{QString()};
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* month = dialog.calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        // The button's background as drawn in the dialog: a pixel near its left edge.
        auto background = [&] {
            const QImage image = dialog.grab(QRect(month->mapTo(&dialog, QPoint(0, 0)), month->size())).toImage();
            return image.pixelColor(3, image.height() / 2);
        };
        QVERIFY2(background().lightness() > 160, qPrintable(background().name()));
        QTest::mouseMove(month, month->rect().center());
        QTRY_VERIFY(month->underMouse());
        QTRY_VERIFY2(background().lightness() > 160, qPrintable(background().name()));
    }

    // The month arrows are drawn in the form's dark red, not taken from the platform's icons.
    void monthArrowsAreDarkRed()
    {
        DateCalendarDialog dialog{QString()};
        for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            auto* arrow = dialog.calendar()->findChild<QToolButton*>(name);
            QVERIFY(arrow);
            const QImage image = arrow->icon().pixmap(16, 16).toImage();
            int dark_red = 0, other = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() < 200)
                        continue;
                    (c.red() == 0x8B && c.green() == 0 && c.blue() == 0 ? dark_red : other)++;
                }
            QVERIFY2(dark_red > 20, name);
            QCOMPARE(other, 0);
        }
    }
};

REGISTER_WIDGET_TEST(DateCalendarDialogTest)
#include "DateCalendarDialogTest.moc"
