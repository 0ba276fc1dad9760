#pragma once

#include <QDate>

// The dates a report covers, both ends included: the claims' first dates of service and the
// postings' dates.
struct ReportPeriod {
    QDate from;
    QDate to;

    bool contains(const QDate& date) const { return date.isValid() && date >= from && date <= to; }
};
