/*
 * Drives a BillingPanel the way a user does, with mouse clicks and resizes, and reads the result
 * back through its accessors. Each slot builds its own widget, so no state passes from one test to
 * the next. Tests that ask isVisible() or rely on resizing first show the panel and wait until it
 * is exposed; the others leave it unshown and ask isHidden() or isVisibleTo(). Signals are counted
 * with a QSignalSpy attached after the panel is set up.
 */
#include "widgets/assistant/AssistantChatPage.h"
#include "widgets/billing/BillingConfigPage.h"
#include "widgets/billing/BillingPanel.h"
#include "ScriptedDialogs.h"
#include "widgets/billing/WorkQueuePage.h"
#include "widgets/common/VerticalLabel.h"
#include "WidgetTestRegistry.h"

#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Used next to an isChecked() test on one button: a count of 1 then proves that no other tab is
// checked as well.
int checked_count(const BillingPanel& panel)
{
    int count = 0;
    for (auto* button : panel.tab_buttons())
        count += button->isChecked() ? 1 : 0;
    return count;
}
} // namespace

class BillingPanelTest final : public QObject {
    Q_OBJECT
private slots:
    void starts_open_on_the_dashboard_with_seven_pages()
    {
        BillingPanel panel;
        QCOMPARE(panel.tab_buttons().size(), 7);
        // QCOMPARE needs both sides to have the same type, hence the cast to QWidget* here and the
        // int() around the page constants.
        QCOMPARE(panel.page(BillingPanel::WorkQueue), static_cast<QWidget*>(panel.work_queue_page()));
        QCOMPARE(panel.current_page(), int(BillingPanel::Dashboard));
        QVERIFY(panel.tab_buttons()[0]->isChecked());
        QCOMPARE(checked_count(panel), 1);
        QVERIFY(!panel.is_collapsed());
        // The panel is not shown in this test, so isVisible() would be false for the ribbon
        // whatever its state. isHidden() reports whether the ribbon itself was hidden.
        QVERIFY(panel.collapsed_ribbon()->isHidden());
        QVERIFY(!panel.refresh_button()->isCheckable());
    }

    void hidden_pages_are_built_when_first_shown()
    {
        BillingPanel panel;
        QVERIFY(panel.findChild<BillingConfigPage*>() == nullptr);
        QVERIFY(panel.findChild<AssistantChatPage*>() == nullptr);
        QTest::mouseClick(panel.tab_buttons()[BillingPanel::Setup], Qt::LeftButton);
        auto* setup = panel.findChild<BillingConfigPage*>();
        QVERIFY(setup != nullptr);
        QCOMPARE(panel.page(BillingPanel::Setup), static_cast<QWidget*>(setup));
        QCOMPARE(panel.current_page(), int(BillingPanel::Setup));
        // isVisibleTo() tells whether the page would be seen if the panel were shown, which works
        // while the panel is still off screen.
        QVERIFY(setup->isVisibleTo(&panel));
        QVERIFY(panel.findChild<AssistantChatPage*>() == nullptr); // still not asked for
        QCOMPARE(panel.setup_page(), setup);                        // built once
    }

    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // per row, so the test sees index 0 to 6.
    void clicking_a_tab_checks_only_that_tab_data()
    {
        QTest::addColumn<int>("index");
        const char* names[] = {"Dashboard", "A/R", "Payments", "Denials", "AI Agent", "Setup", "Queue"};
        for (int i = 0; i < 7; ++i)
            QTest::newRow(names[i]) << i;
    }
    void clicking_a_tab_checks_only_that_tab()
    {
        QFETCH(int, index);
        BillingPanel panel;
        // Start from another tab so the click has something to change.
        panel._switch_tab(index == 3 ? 1 : 3);
        QTest::mouseClick(panel.tab_buttons()[index], Qt::LeftButton);
        QCOMPARE(panel.current_page(), index);
        QVERIFY(panel.tab_buttons()[index]->isChecked());
        QCOMPARE(checked_count(panel), 1);
        // Clicking the checked tab again keeps it the only checked one.
        QTest::mouseClick(panel.tab_buttons()[index], Qt::LeftButton);
        QCOMPARE(checked_count(panel), 1);
        QCOMPARE(panel.current_page(), index);
    }

    void collapse_button_and_ribbon_toggle_and_signal()
    {
        BillingPanel panel;
        panel.resize(500, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The spy is attached after the panel is shown, so signals sent during set-up do not enter
        // the counts.
        QSignalSpy spy(&panel, &BillingPanel::panel_collapsed);

        QTest::mouseClick(panel.collapse_button(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // takeFirst() also empties the spy, which is why the count after the ribbon click is 1
        // again and not 2.
        QCOMPARE(spy.takeFirst().at(0).toBool(), true);
        QVERIFY(panel.is_collapsed());
        QCOMPARE(panel.maximumWidth(), BillingPanel::kCollapsedWidth);
        QCOMPARE(panel.width(), BillingPanel::kCollapsedWidth);
        QCOMPARE(panel.collapse_button()->text(), QStringLiteral("\u25C2"));
        QVERIFY(panel.collapsed_ribbon()->isVisible());
        QVERIFY(!panel.tab_buttons()[0]->isVisible());

        QTest::mouseClick(panel.collapsed_ribbon(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.takeFirst().at(0).toBool(), false);
        QVERIFY(!panel.is_collapsed());
        // QWIDGETSIZE_MAX is Qt's default maximum, so expanding must lift the width limit
        // completely and not merely raise it.
        QCOMPARE(panel.maximumWidth(), QWIDGETSIZE_MAX);
        QCOMPARE(panel.collapse_button()->text(), QStringLiteral("\u25B8"));
        QVERIFY(panel.collapsed_ribbon()->isHidden());
        QVERIFY(panel.tab_buttons()[0]->isVisible());

        // The caption on the ribbon toggles as well.
        QTest::mouseClick(panel.collapse_button(), Qt::LeftButton);
        QTest::mouseClick(panel.collapsed_label(), Qt::LeftButton);
        // One signal for the collapse and one for the click on the caption that undoes it.
        QCOMPARE(spy.count(), 2);
        QVERIFY(!panel.is_collapsed());
    }

    void dragging_narrow_shows_the_ribbon_without_signal()
    {
        BillingPanel panel;
        panel.resize(500, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy spy(&panel, &BillingPanel::panel_collapsed);

        // The limit is inclusive at 80 px: 81 still counts as open, and 80 in the next step
        // collapses the panel.
        panel.resize(81, 700);
        QVERIFY(!panel.is_collapsed());

        panel.resize(80, 700);
        QVERIFY(panel.is_collapsed());
        QVERIFY(panel.collapsed_ribbon()->isVisible());
        QCOMPARE(panel.collapse_button()->text(), QStringLiteral("\u25C2"));
        // Unlike the button, dragging must leave the maximum width alone. With a limit set, the
        // later resize to 300 would be clamped and the panel could not open again.
        QCOMPARE(panel.maximumWidth(), QWIDGETSIZE_MAX);

        panel.resize(300, 700);
        QVERIFY(!panel.is_collapsed());
        QVERIFY(panel.collapsed_ribbon()->isHidden());
        QCOMPARE(panel.collapse_button()->text(), QStringLiteral("\u25B8"));
        QCOMPARE(spy.count(), 0);
    }

    void button_collapse_is_not_undone_by_a_resize()
    {
        BillingPanel panel;
        panel.resize(500, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::mouseClick(panel.collapse_button(), Qt::LeftButton);
        // resize(400) ends at kCollapsedWidth because QWidget bounds a new size by its maximum, so
        // the width does not grow and the panel stays collapsed.
        panel.resize(400, 700); // clamped by the maximum width
        QVERIFY(panel.is_collapsed());
        QCOMPARE(panel.width(), BillingPanel::kCollapsedWidth);
    }

    void refresh_tells_and_keeps_the_page()
    {
        ScriptedDialogs dialogs;
        BillingPanel panel;
        panel._switch_tab(BillingPanel::Denials);
        QTest::mouseClick(panel.refresh_button(), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Refresh"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Data refreshed!"));
        QCOMPARE(panel.current_page(), int(BillingPanel::Denials));
        QCOMPARE(checked_count(panel), 1);
    }

    void remembers_the_last_focused_field()
    {
        BillingPanel panel;
        QVERIFY(!panel.focused_field_name().has_value());
        panel.on_field_focused(QStringLiteral("_21_dx_a"), {});
        panel.on_field_focused(QStringLiteral("_24d_cpt"), {});
        // value_or() turns a missing name into an empty string, so the comparison fails normally
        // instead of reading an empty optional.
        QCOMPARE(panel.focused_field_name().value_or(QString()), QStringLiteral("_24d_cpt"));
    }

    void vertical_label_is_at_least_ribbon_wide_and_fills_dark()
    {
        VerticalLabel label(QStringLiteral("BILLING / COLLECTIONS + AI AGENT"));
        label.resize(52, 400);
        QVERIFY(label.minimumWidth() >= 52);
        QVERIFY(label.sizeHint().height() > 100);
        const QImage image = label.grab().toImage();
        // Background corner is #2D2D2D; some pixels in the text column are white-ish.
        QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), QColor(45, 45, 45));
        // Scans x 22 to 43 and y 10 to 199 and stops at the first light pixel. The background's
        // lightness is 45, far below the limit of 200, so it cannot pass for text.
        bool has_text = false;
        for (int y = 10; y < 200 && !has_text; ++y)
            for (int x = 22; x < 44 && !has_text; ++x)
                has_text = image.pixelColor(x, y).lightness() > 200;
        QVERIFY(has_text);
    }
};

REGISTER_WIDGET_TEST(BillingPanelTest)
#include "BillingPanelTest.moc"
