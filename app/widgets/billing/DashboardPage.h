#pragma once

#include <QList>
#include <QWidget>

class BillingOverview;
class QFrame;
class QLabel;

// The dashboard: four key-figure cards (Total A/R, Collections (MTD), Pending Claims, Denial
// Rate), the A/R ageing chart and the collections trend of the last four months.
class DashboardPage final : public QWidget {
    Q_OBJECT
public:
    explicit DashboardPage(QWidget* parent = nullptr);

    void show_overview(const BillingOverview& overview);

    // For tests and screenshots: the cards' values, the ageing bars and the trend columns.
    QString card_value(int index) const;
    int aging_bar_width(int bucket) const;
    QString aging_amount(int bucket) const;
    int trend_bar_height(int month) const;
    QString trend_label(int month) const;
    QString trend_amount(int month) const;

private:
    QFrame* card(const QString& title, const QString& value);
    QFrame* chart_box(const QString& title, QWidget* contents);
    QWidget* aging_chart();
    QWidget* trend_chart();

    QList<QLabel*> m_card_values;
    QList<QFrame*> m_aging_bars;
    QList<QLabel*> m_aging_amounts;
    QList<QFrame*> m_trend_bars;
    QList<QLabel*> m_trend_labels;
    QList<QLabel*> m_trend_amounts;
};
