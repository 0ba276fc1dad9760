// The billing panel's Payments and Denials tables at the panel's default width: every column
// is on screen, its header reads whole, and so does every value, except the names (payer,
// patient, reason), which give way and end in an ellipsis.

#include "widgets/billing/BillingPanel.h"
#include "widgets/billing/BillingTableView.h"
#include "widgets/billing/DenialsPage.h"
#include "widgets/billing/DenialsTableModel.h"
#include "widgets/billing/PaymentsPage.h"
#include "widgets/billing/PaymentsTableModel.h"
#include "WidgetTestRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QtTest>

namespace {

// The billing panel opens 500 pixels wide; a page has 10-pixel margins.
constexpr int kPageWidth = 500;

// Whether a text shows whole in a cell of the table as laid out: the room the style leaves for
// the cell's text against the text's width.
bool cell_shows_whole(BillingTableView* table, const QModelIndex& index, const QString& text)
{
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.font = table->font();
    option.rect = table->visualRect(index).adjusted(0, 0, table->showGrid() ? -1 : 0, 0); // as painted, less the grid line
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    // The style draws the text inside the text rectangle less a focus margin either side.
    const int focus_margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const QRect room = table->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, table);
    return room.width() - 2 * focus_margin >= QFontMetrics(table->font()).horizontalAdvance(text);
}

bool title_shows_whole(QHeaderView* header, int section, const QString& text)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    option.rect = QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height());
    option.text = text;
    const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return room.width() - 2 * margin >= QFontMetrics(header->font()).horizontalAdvance(text);
}

void check_columns(BillingTableView* table, const QSet<int>& name_columns)
{
    QHeaderView* header = table->horizontalHeader();
    QAbstractItemModel* model = table->model();
    int total = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        const int width = header->sectionSize(c);
        total += width;
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(title_shows_whole(header, c, title), qPrintable(QStringLiteral("header %1 cut: %2 px").arg(title).arg(width)));
        if (name_columns.contains(c))
            continue;
        auto* delegate = qobject_cast<QStyledItemDelegate*>(table->itemDelegateForColumn(c));
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            // As shown: a column may show a shorter form of its text (dates without the century).
            const QString text = delegate ? delegate->displayText(index.data(), table->locale()) : index.data().toString();
            QVERIFY2(cell_shows_whole(table, index, text),
                     qPrintable(QStringLiteral("%1 \"%2\" cut: %3 px").arg(title, text).arg(width)));
        }
    }
    QVERIFY2(total <= table->viewport()->width(),
             qPrintable(QStringLiteral("columns %1 px in a %2 px table").arg(total).arg(table->viewport()->width())));
}

BillingOverview::PaymentRow payment(const char* patient, const char* payer, long long billed_cents)
{
    BillingOverview::PaymentRow row;
    row.date = "2026-03-01";
    row.check_number = "EFT20260301A";
    row.payer = payer;
    row.patient = patient;
    row.claim_number = "ACCT-1001";
    row.billed = Money::from_cents(billed_cents);
    row.paid = Money::from_cents(billed_cents * 3 / 4);
    row.adjustment = Money::from_cents(billed_cents / 4);
    return row;
}

} // namespace

class BillingPageColumnsTest final : public QObject {
    Q_OBJECT
private slots:
    // The application's own font, as the program sets it at start.
    void initTestCase() { m_font = QApplication::font(); QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10)); }
    void cleanupTestCase() { QApplication::setFont(m_font); }

    void payments_read_whole_at_the_default_width()
    {
        PaymentsPage page;
        page.resize(kPageWidth, 500);
        auto* model = qobject_cast<PaymentsTableModel*>(page.table()->rows_model());
        QVERIFY(model);
        page.from_date()->setDate(QDate(2026, 1, 1));
        model->set_rows({payment("HALVORSEN, MARIT", "NORTHWIND HEALTH PLAN", 125000),
                         payment("OKAFOR, CHIDI", "LAKESIDE MUTUAL", 75000)});
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.table()->model()->rowCount(), 2);
        check_columns(page.table(), {2, 3});
    }

    void denials_read_whole_at_the_default_width()
    {
        BillingPanel panel;
        panel.resize(kPageWidth, 700);
        panel._switch_tab(3);
        DenialsPage& page = *panel.denials_page();
        auto* model = qobject_cast<DenialsTableModel*>(page.table()->rows_model());
        QVERIFY(model);
        DenialsTableModel::Row row;
        row.denial.claim_number = "ACCT-2001";
        row.denial.patient = "VANCE, ELOISE";
        row.denial.service_date = "12/15/2026";
        row.denial.payer = "LAKESIDE MUTUAL";
        row.denial.code = "CO-50";
        row.denial.amount = Money::from_cents(1088000);
        row.denial.status = "Pending";
        row.reason_text = QStringLiteral("Non-covered: not deemed a medical necessity by the payer");
        model->set_rows({row});
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        check_columns(page.table(), {1, 3, 5});
    }
private:
    QFont m_font;
};

REGISTER_WIDGET_TEST(BillingPageColumnsTest)
#include "BillingPageColumnsTest.moc"
