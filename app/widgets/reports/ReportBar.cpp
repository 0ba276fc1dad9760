/*
 * Lays out two buttons at the ends of a fixed-height bar and passes their clicks on as the bar's
 * own signals; the work itself is left to whoever connects to them.
 */
#include "widgets/reports/ReportBar.h"

#include "widgets/common/Styles.h"

#include <QHBoxLayout>
#include <QPushButton>

ReportBar::ReportBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("reportBar"));
    setFixedHeight(44);
    setStyleSheet(Styles::report_bar());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);
    m_reports = new QPushButton(QStringLiteral("Reports"), this);
    m_reports->setStyleSheet(Styles::report_bar_reports_button());
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setStyleSheet(Styles::report_bar_clear_button());
    layout->addWidget(m_reports);
    layout->addStretch();
    layout->addWidget(m_clear);
    // A signal can be the target of a connection, so no slot is needed in between.
    connect(m_reports, &QPushButton::clicked, this, &ReportBar::reports_requested);
    connect(m_clear, &QPushButton::clicked, this, &ReportBar::clear_requested);
}
