/*
 * Lays out two buttons and a From/To date pair above a table of payments. The page works out
 * nothing itself: show_overview puts rows into the model, and filter hands it both dates whenever
 * either one changes. The buttons only pass their clicks on as signals, so posting and importing
 * are left to whoever connects to the page.
 */
#include "widgets/billing/PaymentsPage.h"
#include "widgets/billing/ShortDateDelegate.h"

#include "billing/BillingOverview.h"
#include "widgets/billing/BillingTableView.h"
#include "widgets/billing/PaymentsTableModel.h"
#include "widgets/common/Styles.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit* date_field(const QDate& date, QWidget* parent)
{
    auto* field = new QDateEdit(date, parent);
    field->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    field->setCalendarPopup(true);
    field->setFixedSize(95, 22);
    field->setStyleSheet(Styles::dark_date_edit());
    return field;
}

QLabel* small_label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(Styles::dark_text("white", 9));
    return label;
}

} // namespace

PaymentsPage::PaymentsPage(QWidget* parent)
    : QWidget(parent)
{
    // Set first because the style sheet below is built from objectName().
    setObjectName(QStringLiteral("paymentsPage"));
    // A plain QWidget subclass needs this attribute to paint a style sheet's background.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(Styles::dark_page(objectName()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 10, 4, 10); // the table's eight columns need the width

    auto* actions = new QHBoxLayout();
    m_post = new QPushButton(QStringLiteral("Post Payment"), this);
    m_import = new QPushButton(QStringLiteral("Import ERA/835"), this);
    for (QPushButton* button : {m_post, m_import}) {
        button->setStyleSheet(Styles::dark_action_button());
        button->setCursor(Qt::PointingHandCursor);
        actions->addWidget(button);
    }
    actions->addSpacing(10);
    actions->addWidget(small_label(QStringLiteral("From:"), this));
    // The range opens one month back; addMonths keeps the day within the shorter month, so 31
    // March gives 28 or 29 February.
    m_from = date_field(QDate::currentDate().addMonths(-1), this);
    actions->addWidget(m_from);
    actions->addSpacing(5);
    actions->addWidget(small_label(QStringLiteral("To:"), this));
    m_to = date_field(QDate::currentDate(), this);
    actions->addWidget(m_to);
    actions->addStretch();
    layout->addLayout(actions);

    m_model = new PaymentsTableModel(this);
    m_table = new BillingTableView(m_model, {80, 90, 100, 140, 75, 70, 65, 55}, "2px 3px", this);
    // The table does not take ownership of a column delegate; the parent given here deletes it.
    m_table->setItemDelegateForColumn(0, new ShortDateDelegate(m_table));
    m_table->fit_columns_to_width({2, 3}); // payer and patient give way to the amounts
    layout->addWidget(m_table, 1);
    // The dates were set before dateChanged was connected, so the model must be given them once by
    // hand.
    filter();

    connect(m_post, &QPushButton::clicked, this, &PaymentsPage::post_payment_requested);
    connect(m_import, &QPushButton::clicked, this, &PaymentsPage::import_era_requested);
    connect(m_from, &QDateEdit::dateChanged, this, &PaymentsPage::filter);
    connect(m_to, &QDateEdit::dateChanged, this, &PaymentsPage::filter);
}

// The dates are not sent again: the model keeps its own copy from the last filter().
void PaymentsPage::show_overview(const BillingOverview& overview)
{
    m_model->set_rows(overview.payments());
}

void PaymentsPage::filter() { m_model->show_dates(m_from->date(), m_to->date()); }
