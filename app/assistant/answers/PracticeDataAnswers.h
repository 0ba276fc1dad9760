#pragma once

#include <QDateTime>
#include <QString>

class PracticeData;

// The answers about the practice's own claims, payments and receivables. A second ordered list
// of phrase tests picks one; most answers also write a PDF report into the reports folder and
// leave its path in last_report_path.
class PracticeDataAnswers final {
public:
    // `now` fixes the clock of the report pages (the current time when invalid).
    explicit PracticeDataAnswers(PracticeData& data, QDateTime now = QDateTime());

    // lowered: the message lower-cased and trimmed; typed: the message as typed.
    QString answer(const QString& lowered, const QString& typed);

    // The report the last report-writing answer wrote; untouched by answers that write none.
    QString last_report_path() const { return m_last_report_path; }

    // The name of the answer the dispatch picks ("provider", "statistics", "options", ...).
    static const char* topic(const QString& lowered, const QString& typed);

private:
    struct Impl;
    PracticeData& m_data;
    QDateTime m_now;
    QString m_last_report_path;
};
