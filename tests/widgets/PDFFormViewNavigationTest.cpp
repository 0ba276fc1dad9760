/*
 * Checks how the focus travels through the claim form and how dates get into its boxes. One part
 * walks the tab cycle, first as a list of widgets and then with key presses, comparing each stop
 * with the field reported by field_focused. The other part opens the calendar by clicks, picks or
 * cancels a date and checks the text left in the box. The calendar is modal, so a watcher has to
 * be set up before the click that opens it, and it must have met its dialog before the test ends.
 */
#include "FormViewFixture.h"
#include "WidgetTestRegistry.h"

#include "widgets/form/DateCalendarDialog.h"
#include "widgets/form/FormLineEdit.h"

#include <QCalendarWidget>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {

const QString kBox20Cents = QStringLiteral("page1_0_20_outside_lab_charges_cents");
const QString kBox21Row1Left = QStringLiteral(
    "page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a");
const QString kBox21Row4Right = QStringLiteral(
    "page1_0_21_4b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b");
const QString kBox22Code = QStringLiteral("page1_0_22_medicaid_resubmission_code");
const QString kBox33b = QStringLiteral("page1_0_33b_2_other_id_number");
const QString kBox14 =
    QStringLiteral("page1_0_14_first_date_of_current_illness_symptom_or_injury_accident_or_pregnancy_lmp_mm_dd_yy");
const QString kBox3 = QStringLiteral("page1_0_3_patients_birth_date_mm_dd_ccyy");

// Box number of a form id (the header block counts as 0), and the service line for Box 24.
QPair<int, int> box_and_line(const QString& id)
{
    // Ids of the header have no box number, so they are sorted out before the patterns are tried.
    if (id.contains("header_carrier"))
        return {0, 0};
    // Handles ids such as "page1_0_service_line_2", which gives {24, 2}. The box pattern can't
    // match them because it wants a digit right after "page1_0_".
    static const QRegularExpression service_band("service_line_(\\d)");
    static const QRegularExpression box("^page1_0_(\\d+)[a-z]?_(\\d)?");
    if (const auto m = service_band.match(id); m.hasMatch())
        return {24, m.captured(1).toInt()};
    const auto m = box.match(id);
    const int number = m.captured(1).toInt();
    // The digit after the box number is a service line in Box 24 alone. "page1_0_24i_2_id_qual"
    // gives {24, 2}, but "page1_0_33b_2_other_id_number" gives {33, 0}. An id that fits neither
    // pattern ends as {0, 0}, which breaks the ascending order if it comes after a numbered box.
    return {number, number == 24 ? m.captured(2).toInt() : 0};
}

// Runs the action on the calendar dialog as soon as it is shown modally.
void when_calendar_opens(std::function<void(DateCalendarDialog*)> action)
{
    // A modal dialog runs its own event loop, in which timers still fire, so the action can work
    // on the dialog while the code that opened it is waiting. The timer has no parent and goes on
    // polling until it meets a calendar. Callers capture locals by reference, so a watcher must
    // not outlive its test.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<DateCalendarDialog*>(QApplication::activeModalWidget())) {
            // Stopped before the action, so that one watcher handles one dialog. It is deleted
            // later and not at once because this code runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start(10);
}

} // namespace

// Tab cycle, focus reports and date entry of the claim form.
class PDFFormViewNavigationTest final : public QObject {
    Q_OBJECT

    static QString id_of(const FormViewFixture& f, QWidget* widget)
    {
        // Searches the map backwards from widget to id; a widget that is no field of the form
        // gives an empty string.
        for (const auto& [id, w] : f.view->field_widgets())
            if (w == widget)
                return id;
        return QString();
    }
    // Scrolls the widget into view, since the click point is in viewport coordinates. Waiting is
    // left to the caller, because a click on a date box may open the calendar instead of just
    // moving the focus.
    static void click_input(FormViewFixture& f, QWidget* widget, bool double_click = false)
    {
        f.view->_scroll_to_widget(widget);
        QGraphicsView* canvas = f.view->graphics_view();
        const QPoint at = canvas->mapFromScene(widget->graphicsProxyWidget()->sceneBoundingRect().center());
        if (double_click)
            QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at);
    }
    // Goes to whichever widget has the focus. Going back uses Backtab together with Shift, the
    // pair that Qt reports for Shift+Tab.
    static void press_tab(bool back = false)
    {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }

private slots:
    void cycleFollowsThePaperForm()
    {
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        const QList<QWidget*>& cycle = f.view->tab_order_widgets();
        QCOMPARE(cycle.size(), 225);
        // A set drops duplicates, so the same size means that no widget is in the cycle twice.
        QCOMPARE(QSet<QWidget*>(cycle.begin(), cycle.end()).size(), 225);
        QCOMPARE(id_of(f, cycle.first()), kCarrierName);
        QCOMPARE(id_of(f, cycle.last()), kBox33b);
        // Pairs compare by box first and by line second: {24, 1}, {24, 2}, {25, 0} is ascending.
        // Equal pairs pass, so the order inside one box is not settled by this loop.
        QPair<int, int> previous{0, 0};
        for (QWidget* widget : cycle) {
            const QPair<int, int> current = box_and_line(id_of(f, widget));
            QVERIFY2(current >= previous, qPrintable(id_of(f, widget)));
            previous = current;
        }
        // The id must belong to the cycle and not be its last, as the next index is read without
        // wrapping. These neighbours cover what the loop above lets through, such as From before
        // To within one service line.
        auto after = [&](const QString& id) { return id_of(f, cycle[cycle.indexOf(f.widget(id)) + 1]); };
        QCOMPARE(after(kBox20Cents), kBox21Row1Left);
        QCOMPARE(after(kBox21Row4Right), kBox22Code);
        QCOMPARE(after("page1_0_service_line_2"), QString("page1_0_24i_2_id_qual"));
        QCOMPARE(after("page1_0_24a_3_dates_of_service_from_mm_dd_yy"),
                 QString("page1_0_24a_3_dates_of_service_to_mm_dd_yy"));
    }

    void tabKeysMoveAndWrapAround()
    {
        FormViewFixture f;
        // The spy is set up before the load so that the first focus report can't be missed.
        QSignalSpy focused(f.view.get(), &PDFFormView::field_focused);
        f.view->load_form(f.add_patient("Doe, John"));
        QVERIFY(f.show_active());
        // The first input of the cycle takes the focus shortly after the load.
        QTRY_VERIFY(!focused.isEmpty());
        QCOMPARE(focused.last().at(0).toString(), kCarrierName);
        // ...and typing goes straight into it.
        QTest::keyClicks(QApplication::focusWidget(), "Acme Health");
        QCOMPARE(f.input(kCarrierName)->text(), QString("Acme Health"));

        // A lambda and not a stored value, because QTRY_COMPARE evaluates it again until the
        // newest report fits.
        auto last_focused = [&focused] { return focused.last().at(0).toString(); };
        click_input(f, f.widget(kBox20Cents));
        QTRY_COMPARE(last_focused(), kBox20Cents);
        press_tab();
        QTRY_COMPARE(last_focused(), kBox21Row1Left);
        QCOMPARE(f.view->current_tab_index(), f.view->tab_order_widgets().indexOf(f.widget(kBox21Row1Left)));

        // Box 33b is the last of 225 stops, index 224. Tab wraps from there to index 0, and
        // Shift+Tab wraps back to 224.
        click_input(f, f.widget(kBox33b));
        QTRY_COMPARE(last_focused(), kBox33b);
        press_tab();
        QTRY_COMPARE(last_focused(), kCarrierName);
        QCOMPARE(f.view->current_tab_index(), 0);
        press_tab(true);
        QTRY_COMPARE(last_focused(), kBox33b);
        QCOMPARE(f.view->current_tab_index(), 224);
        press_tab(true);
        QTRY_COMPARE(last_focused(), QString("page1_0_33a_npi"));
    }

    void mouseFocusReportsTheField()
    {
        FormViewFixture f;
        QSignalSpy focused(f.view.get(), &PDFFormView::field_focused);
        f.view->load_form(f.add_patient("Doe, John"));
        QVERIFY(f.show_active());
        QTRY_VERIFY(!focused.isEmpty());
        QWidget* city = f.widget("page1_0_5_patients_city");
        click_input(f, city);
        QTRY_COMPARE(focused.last().at(0).toString(), QString("page1_0_5_patients_city"));
        // The signal carries the widget as its second argument, and it must be the very widget
        // that was clicked.
        QCOMPARE(focused.last().at(1).value<QWidget*>(), city);
        // After the focus came by mouse, the box must be painted white with an alpha of 220 out of
        // 255.
        QCOMPARE(qobject_cast<FormLineEdit*>(city)->current_background(), QColor(255, 255, 255, 220));
    }

    void calendarTextFitsEachBox_data()
    {
        // The blanks are part of the expected text, as they move month, day and year into the
        // cells of the box. Box 3 has 2, 6 and 7 blanks before the three parts, Box 14 has 0, 6
        // and 7, and a 24A date has 3, 5 and 5. The year takes two digits even where the id says
        // ccyy.
        QTest::addColumn<QString>("field_id");
        QTest::addColumn<QString>("text");
        // 7 March 2026.
        QTest::newRow("3") << kBox3 << "  03      07       26";
        QTest::newRow("9b") << "page1_0_9b_other_insureds_date_of_birth_mm_dd_ccyy" << "  03     07       26";
        QTest::newRow("11a") << "page1_0_11a_insureds_date_of_birth_mm_dd_ccyy" << "  03     07        26";
        QTest::newRow("14") << kBox14 << "03      07       26";
        QTest::newRow("15") << "page1_0_15_if_patient_has_had_same_or_similar_illness_give_first_date_mm_dd_yy"
                            << "03      07       26";
        QTest::newRow("16") << "page1_0_16_dates_parient_unable_to_work_in_current_occupation_to_mm_dd_yy"
                            << " 03     07        26";
        QTest::newRow("18") << "page1_0_18_hospitalizaion_dates_related_to_current_services_from_mm_dd_yy"
                            << " 03     07        26";
        QTest::newRow("24A") << "page1_0_24a_4_dates_of_service_from_mm_dd_yy" << "   03     07     26";
    }
    void calendarTextFitsEachBox()
    {
        QFETCH(QString, field_id);
        QFETCH(QString, text);
        QCOMPARE(DateCalendarDialog::spaced_text(field_id, QDate(2026, 3, 7)), text);
    }

    void clickIntoEmptyDateOpensTheCalendar()
    {
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        QVERIFY(f.show_active());
        bool opened = false;
        // Set up before the click, since the dialog may already be open and blocking by the time
        // the click returns.
        when_calendar_opens([&opened](DateCalendarDialog* dialog) {
            opened = true;
            QCOMPARE(dialog->windowTitle(), QString("Select Date"));
            dialog->calendar()->setSelectedDate(QDate(2026, 3, 7));
            dialog->accept();
        });
        click_input(f, f.widget(kBox14));
        QTRY_VERIFY(opened);
        QTRY_COMPARE(f.input(kBox14)->text(), QString("03      07       26"));

        // A filled date is edited by typing: a single click opens nothing.
        opened = false;
        when_calendar_opens([&opened](DateCalendarDialog* dialog) {
            opened = true;
            dialog->reject();
        });
        click_input(f, f.widget(kBox14));
        // Long enough for several polls of the watcher, which would have noted a calendar by then.
        QTest::qWait(100);
        QVERIFY(!opened);
        // Leave no pending watcher behind for the next test.
        f.view->_show_simple_calendar(f.input(kBox14));
        // No waiting here: the call returns after the dialog is closed, so the watcher has already
        // run. Its reject must leave the filled date as it was.
        QVERIFY(opened);
        QCOMPARE(f.input(kBox14)->text(), QString("03      07       26"));
    }

    // Dates picked with the calendar, first the From and then the To date of a service line:
    // the next Tab goes on to 24B and what is typed lands there, not behind the To date.
    void tabAfterBothCalendarsMovesOn_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("line 1") << 1;
        QTest::newRow("line 2") << 2;
        QTest::newRow("line 3") << 3;
    }
    void tabAfterBothCalendarsMovesOn()
    {
        QFETCH(int, line);
        FormViewFixture f;
        QSignalSpy focused(f.view.get(), &PDFFormView::field_focused);
        f.view->load_form(f.add_patient("Doe, John"));
        QVERIFY(f.show_active());
        QTRY_VERIFY(f.input(kCarrierName)->hasFocus());
        const QString from = QStringLiteral("page1_0_24a_%1_dates_of_service_from_mm_dd_yy").arg(line);
        const QString to = QStringLiteral("page1_0_24a_%1_dates_of_service_to_mm_dd_yy").arg(line);
        const QString place = QStringLiteral("page1_0_24b_%1_place_of_service").arg(line);
        for (const auto& [id, day] : {std::make_pair(from, 14), std::make_pair(to, 15)}) {
            bool picked = false;
            // The day is copied under its own name because a lambda in C++17 can't capture a
            // structured binding directly.
            when_calendar_opens([&picked, day = day](DateCalendarDialog* dialog) {
                dialog->calendar()->setSelectedDate(QDate(2026, 12, day));
                picked = true;
                dialog->accept();
            });
            click_input(f, f.widget(id));
            QTRY_VERIFY(picked);
            // The focus has to come back from the closed dialog to the box before the next click
            // or Tab, or the cycle would go on from the wrong place.
            QTRY_VERIFY(f.input(id)->hasFocus());
        }
        QCOMPARE(f.input(from)->text(), QString("   12     14     26"));
        QCOMPARE(f.input(to)->text(), QString("   12     15     26"));
        // The position in the cycle must follow the box filled by the calendar, since the next Tab
        // counts from it.
        QCOMPARE(f.view->current_tab_index(), f.view->tab_order_widgets().indexOf(f.widget(to)));
        press_tab();
        QTRY_COMPARE(focused.last().at(0).toString(), place);
        QTest::keyClicks(QApplication::focusWidget(), "11");
        QCOMPARE(f.input(place)->text(), QString("11"));
        QCOMPARE(f.input(to)->text(), QString("   12     15     26"));
    }

    // A service date typed as digits or with slashes is laid out in the cells the calendar
    // writes, once the clerk leaves the box; other text stays as typed.
    void typedServiceDateTakesTheCalendarLayout_data()
    {
        // Six digits are read as month, day and two-digit year: "121526" becomes 12, 15 and 26.
        // "12/15" lacks a year, is no date and stays untouched.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "121526" << "   12     15     26";
        QTest::newRow("slashes") << "12/15/2026" << "   12     15     26";
        QTest::newRow("no date") << "12/15" << "12/15";
    }
    void typedServiceDateTakesTheCalendarLayout()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        QVERIFY(f.show_active());
        QTRY_VERIFY(f.input(kCarrierName)->hasFocus());
        const QString to = QStringLiteral("page1_0_24a_1_dates_of_service_to_mm_dd_yy");
        f.input(to)->setText("x"); // filled: a click edits instead of opening the calendar
        click_input(f, f.widget(to));
        QTRY_VERIFY(f.input(to)->hasFocus());
        // Emptied only once the focus is in the box, so that the typed text stands alone without
        // the click opening the calendar.
        f.input(to)->clear();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        press_tab();
        QTRY_VERIFY(!f.input(to)->hasFocus());
        QCOMPARE(f.input(to)->text(), kept);
    }

    void typedDatePreselectsAndCancelKeepsIt()
    {
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        QVERIFY(f.show_active());
        f.input(kBox3)->setText("03/07/1985");
        // Invalid until the watcher copies the preselected date, so its validity also tells that
        // the calendar was opened.
        QDate shown;
        when_calendar_opens([&shown](DateCalendarDialog* dialog) {
            shown = dialog->calendar()->selectedDate();
            dialog->reject();
        });
        // A double click opens the calendar on a filled date as well, where a single click would
        // start editing.
        click_input(f, f.widget(kBox3), true);
        QTRY_VERIFY(shown.isValid());
        QCOMPARE(shown, QDate(1985, 3, 7));
        QCOMPARE(f.input(kBox3)->text(), QString("03/07/1985"));
        // Text in the spaced layout of the calendar is not read back and gives an invalid date,
        // and so does one with month 13 and day 45.
        QCOMPARE(DateCalendarDialog::date_from_text("  03      07       26"), QDate());
        QCOMPARE(DateCalendarDialog::date_from_text("13-45-2020"), QDate());
    }
};

REGISTER_WIDGET_TEST(PDFFormViewNavigationTest)
#include "PDFFormViewNavigationTest.moc"
