/*
 * Shows open balances in a table with a payer selector above and a total below. Choosing a payer
 * narrows the model and then rewrites the total; show_overview does the same after putting in new
 * rows and refilling the selector, keeping the chosen payer if it is still listed. Refresh only
 * emits a signal, so new figures have to come from whoever connects to it.
 */
#include "widgets/billing/ReceivablesPage.h"

#include "billing/BillingOverview.h"
#include "widgets/billing/BillingTableView.h"
#include "widgets/billing/ReceivablesTableModel.h"
#include "widgets/common/Styles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReceivablesPage::ReceivablesPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("arPage"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(Styles::dark_page(objectName()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);

    auto* filters = new QHBoxLayout();
    m_payers = new QComboBox(this);
    m_payers->setStyleSheet(Styles::dark_panel_combo());
    m_payers->addItem(QStringLiteral("All Payers"));
    filters->addWidget(m_payers);
    m_providers = new QComboBox(this);
    m_providers->setStyleSheet(Styles::dark_panel_combo());
    m_providers->addItem(QStringLiteral("All Providers"));
    filters->addWidget(m_providers);
    filters->addStretch();
    m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
    m_refresh->setStyleSheet(Styles::dark_panel_button());
    filters->addWidget(m_refresh);
    layout->addLayout(filters);

    m_model = new ReceivablesTableModel(this);
    m_table = new BillingTableView(m_model, {120, 80, 70, 70, 70, 65, 80}, "8px", this);
    m_table->setAlternatingRowColors(true);
    layout->addWidget(m_table, 1);

    m_total = new QLabel(this);
    m_total->setStyleSheet(Styles::dark_text("white", 14, true));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_total);
    show_total();

    connect(m_refresh, &QPushButton::clicked, this, &ReceivablesPage::refresh_requested);
    // Index 0 is "All Payers" and -1 an empty list; both give the model an empty name, which lifts
    // the filter.
    connect(m_payers, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        m_model->show_payer(index <= 0 ? QString() : m_payers->itemText(index));
        show_total();
    });
}

void ReceivablesPage::show_overview(const BillingOverview& overview)
{
    // Read before clear() below empties the selector.
    const QString chosen = m_payers->currentIndex() > 0 ? m_payers->currentText() : QString();
    m_model->set_rows(overview.receivables());
    {
        // Clearing and refilling would otherwise fire currentIndexChanged and refilter the table
        // halfway through.
        const QSignalBlocker quiet(m_payers);
        m_payers->clear();
        m_payers->addItem(QStringLiteral("All Payers"));
        for (const auto& row : overview.receivables())
            m_payers->addItem(QString::fromStdString(row.payer));
        // findText gives -1 for a payer no longer listed, and max turns that into 0, "All Payers".
        m_payers->setCurrentIndex(std::max(0, m_payers->findText(chosen)));
    }
    // The selector's signal was blocked, so the filter is set by hand from the final choice.
    m_model->show_payer(m_payers->currentIndex() > 0 ? m_payers->currentText() : QString());
    show_total();
}

// Nothing ties the label to the model, so this must follow every change of rows or payer.
void ReceivablesPage::show_total()
{
    m_total->setText(QStringLiteral("Total Outstanding: ") + QString::fromStdString(m_model->shown_total().format_dollars()));
}

QString ReceivablesPage::total_text() const { return m_total->text(); }
