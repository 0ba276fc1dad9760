/*
 * Draws the billing dashboard: a row of four figure cards above an aging bar chart and a monthly
 * collections chart. The constructor builds the whole widget tree once with zero values, and the
 * builder methods append the labels and bars that will change to member lists as they go.
 * show_overview later writes a BillingOverview into those same widgets by position, so the order
 * of building is what ties a figure to its place. The accessors at the end read the displayed
 * texts and bar sizes back from the same lists.
 */
#include "widgets/billing/DashboardPage.h"

#include "billing/BillingOverview.h"
#include "widgets/common/Styles.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char* const kAccent = "#708090";

QString dollars(Money amount) { return QString::fromStdString(amount.format_dollars()); }

// The look is set in a style sheet on the label itself, so each caller picks its own color, pixel
// size and weight. The parent owns the label.
QLabel* text_label(const QString& text, const char* color, int px, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(Styles::dark_text(color, px, bold));
    return label;
}

} // namespace

DashboardPage::DashboardPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardPage"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    // The object name must be set before this line, because the page's sheet is built from it.
    setStyleSheet(Styles::dark_page(objectName()) + Styles::dark_card());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);

    auto* cards = new QHBoxLayout();
    cards->setSpacing(8);
    // The order of these four calls fixes the indexes 0 to 3 that show_overview and card_value
    // use; a card moved or inserted here must be moved there too.
    cards->addWidget(card(QStringLiteral("Total A/R"), QStringLiteral("$0.00")));
    cards->addWidget(card(QStringLiteral("Collections (MTD)"), QStringLiteral("$0.00")));
    cards->addWidget(card(QStringLiteral("Pending Claims"), QStringLiteral("0")));
    cards->addWidget(card(QStringLiteral("Denial Rate"), QStringLiteral("0.0%")));
    layout->addLayout(cards);

    auto* charts = new QHBoxLayout();
    charts->setSpacing(10);
    charts->addWidget(chart_box(QStringLiteral("A/R Aging by Days"), aging_chart()));
    charts->addWidget(chart_box(QStringLiteral("Collections Trend"), trend_chart()));
    layout->addLayout(charts);
    layout->addStretch();
}

// Only the value label is kept in m_card_values, since the title never changes after this. The
// returned frame still has to be placed in a layout by the caller.
QFrame* DashboardPage::card(const QString& title, const QString& value)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("darkCard"));
    frame->setFixedHeight(70);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* bar = new QFrame(frame);
    bar->setFixedWidth(3);
    bar->setStyleSheet(Styles::accent_bar(kAccent));
    row->addWidget(bar);
    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(8, 6, 8, 6);
    texts->setSpacing(2);
    texts->addWidget(text_label(title, "#888888", 9, false, frame));
    QLabel* value_label = text_label(value, kAccent, 16, true, frame);
    texts->addWidget(value_label);
    row->addLayout(texts, 1);
    m_card_values.append(value_label);
    return frame;
}

// Takes over a finished chart: contents is reparented to the box, which then owns it. The stretch
// below keeps the chart at the top when the box is taller than its contents.
QFrame* DashboardPage::chart_box(const QString& title, QWidget* contents)
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("darkCard"));
    box->setMinimumHeight(150);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(text_label(title, "white", 11, true, box));
    contents->setParent(box);
    layout->addWidget(contents);
    layout->addStretch();
    return box;
}

QWidget* DashboardPage::aging_chart()
{
    auto* chart = new QWidget(this);
    auto* rows = new QVBoxLayout(chart);
    rows->setContentsMargins(0, 0, 0, 0);
    // Five buckets, youngest first. show_overview loops over the same five positions of
    // overview.aging(), so the count and order here must match it.
    for (const char* bucket : {"Current", "31-60", "61-90", "91-120", "120+"}) {
        auto* row = new QHBoxLayout();
        row->setSpacing(5);
        QLabel* label = text_label(QLatin1String(bucket), "#AAAAAA", 9, false, chart);
        label->setFixedWidth(45);
        row->addWidget(label);
        auto* track = new QFrame(chart);
        track->setFixedHeight(14);
        track->setStyleSheet(Styles::bar_track());
        auto* inside = new QHBoxLayout(track);
        inside->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QFrame(track);
        bar->setStyleSheet(Styles::accent_bar(kAccent, 2));
        bar->setFixedWidth(0);
        inside->addWidget(bar);
        // The stretch takes up the rest of the track, so the bar grows from the left edge.
        inside->addStretch();
        row->addWidget(track, 1);
        QLabel* amount = text_label(QStringLiteral("$0.00"), "#E0E0E0", 9, false, chart);
        amount->setFixedWidth(70);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(amount);
        rows->addLayout(row);
        m_aging_bars.append(bar);
        m_aging_amounts.append(amount);
    }
    return chart;
}

QWidget* DashboardPage::trend_chart()
{
    auto* chart = new QWidget(this);
    auto* columns = new QHBoxLayout(chart);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(15);
    // Bottom alignment gives columns with bars of different heights a common base line.
    columns->setAlignment(Qt::AlignBottom);
    // Until the first refresh: the four months ending with this one, at zero.
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 4; ++i) {
        auto* column = new QVBoxLayout();
        column->setAlignment(Qt::AlignBottom);
        QLabel* amount = text_label(QStringLiteral("$0.00"), "#AAAAAA", 8, false, chart);
        amount->setAlignment(Qt::AlignHCenter);
        column->addWidget(amount, 0, Qt::AlignHCenter);
        auto* bar = new QFrame(chart);
        // Only the height is changed later, so the width of 35 set here stays.
        bar->setFixedSize(35, 0);
        bar->setStyleSheet(Styles::accent_bar(kAccent, 3));
        column->addWidget(bar, 0, Qt::AlignHCenter);
        // Counting from the first of the month, i = 0 is three months back and i = 3 is the
        // current month; addMonths crosses the year end, so in February the labels are Nov, Dec,
        // Jan, Feb.
        const int month = QDate(today.year(), today.month(), 1).addMonths(i - 3).month();
        // The C locale keeps the month names English whatever the system language.
        QLabel* label = text_label(QLocale::c().monthName(month, QLocale::ShortFormat), "#AAAAAA", 9, false, chart);
        column->addWidget(label, 0, Qt::AlignHCenter);
        columns->addLayout(column);
        m_trend_amounts.append(amount);
        m_trend_bars.append(bar);
        m_trend_labels.append(label);
    }
    return chart;
}

// Overwrites the texts and sizes of existing widgets and creates none, so it can be called again
// for every refresh. It keeps no reference to the overview.
void DashboardPage::show_overview(const BillingOverview& overview)
{
    m_card_values[0]->setText(dollars(overview.total_ar()));
    m_card_values[1]->setText(dollars(overview.collections_this_month()));
    m_card_values[2]->setText(QString::number(overview.pending_claims()));
    // The rate is already a percentage and is only rounded to one decimal: 12.34 shows as "12.3%".
    m_card_values[3]->setText(QString::number(overview.denial_rate(), 'f', 1) + QLatin1Char('%'));
    for (int i = 0; i < 5; ++i) {
        const auto& bucket = overview.aging()[std::size_t(i)];
        // 1.2 pixels per percent, rounded down: 45.5 percent gives 54.6 and so a bar 54 wide, and
        // 100 percent gives 120.
        m_aging_bars[i]->setFixedWidth(int(std::floor(bucket.percent * 1.2)));
        m_aging_amounts[i]->setText(dollars(bucket.amount));
    }
    for (int i = 0; i < 4; ++i) {
        const auto& month = overview.collections_trend()[std::size_t(i)];
        // 0.8 pixels per percent, rounded down: 33 percent gives 26 and 100 percent gives 80.
        m_trend_bars[i]->setFixedHeight(int(std::floor(month.percent * 0.8)));
        m_trend_amounts[i]->setText(dollars(month.amount));
        // Replaces the month name set at construction, so the overview decides which months are
        // shown.
        m_trend_labels[i]->setText(QString::fromStdString(month.label));
    }
}

// The index must be 0 to 3, in the order the constructor adds the cards.
QString DashboardPage::card_value(int index) const { return m_card_values.value(index)->text(); }
// setFixedWidth sets the minimum width too, so this returns the assigned width even before the
// layout has run. trend_bar_height relies on the same for heights.
int DashboardPage::aging_bar_width(int bucket) const { return m_aging_bars.value(bucket)->minimumWidth(); }
QString DashboardPage::aging_amount(int bucket) const { return m_aging_amounts.value(bucket)->text(); }
int DashboardPage::trend_bar_height(int month) const { return m_trend_bars.value(month)->minimumHeight(); }
QString DashboardPage::trend_label(int month) const { return m_trend_labels.value(month)->text(); }
QString DashboardPage::trend_amount(int month) const { return m_trend_amounts.value(month)->text(); }
