#pragma once

#include "common/Json.h"
#include "reports/ReportOutcome.h"
#include "reports/document/ReportDocument.h"

#include <QDateTime>
#include <QImage>
#include <QMarginsF>
#include <QString>

#include <map>
#include <string>
#include <utility>
#include <vector>

class ClaimSheet;

// The report pages every report shares: the practice header, the heading, the logo on every
// page, the standard table look, the claim detail table; and the reports that the assistant
// writes (claims list, ICD-10, statistics, grouped). The catalogue of analysis reports builds
// on it (CatalogueReports).
class ReportGenerator final {
public:
    static const QColor HEADER_COLOR;

    // `practice`: name, address, city, state, zip, phone, npi, tax_id and optionally domain,
    // fax, email; every value is taken as text. `now` fixes the generation time (the current
    // time when invalid); `assets_dir` is where "header_logo.png" is looked for.
    explicit ReportGenerator(const Json& practice = Json::object(), QDateTime now = QDateTime(),
                             QString assets_dir = QString());

    QDateTime now() const { return m_now; }
    QString practice_value(const char* key) const;

    // Absent members become "", a missing `data` an empty map, non-text data values their text.
    static Json& _sanitize_claims(Json& claims);

    // A document with the page logo on every page and the given margins (inches).
    ReportDocument new_document(double left, double right, double top, double bottom) const;
    void _build_header(ReportDocument& story) const;
    // The practice header, title, subtitle, date range and generation line, then a spacer.
    void _create_header(ReportDocument& story, const QString& title, const QString& subtitle = QString(),
                        const QString& date_range = QString()) const;
    void _draw_page_logo(QPainter& painter, const QMarginsF& margins) const;
    static TableLook _get_table_style(int columns);
    void _add_claims_detail_table(ReportDocument& story, const ClaimSheet& claims,
                                  const QString& title = QStringLiteral("Claims Detail")) const;
    static QString _extract_diagnoses(const Json& claim);
    static QString _extract_procedures(const Json& claim);

    // Without a path: ~/.veradeskbilling/reports/report_YYYYMMDD_HHMMSS.pdf.
    ReportOutcome generate_claims_report(const Json& claims, const QString& title, const QString& subtitle = QString(),
                                         const QString& output_path = QString()) const;
    ReportOutcome generate_icd10_report(const QString& icd10_code, const Json& claims, int months_back = 0,
                                        const QString& output_path = QString()) const;
    ReportOutcome generate_statistics_report(const Json& statistics, const Json& recent_claims = Json::array(),
                                             const QString& output_path = QString()) const;
    // Each group: (category, {count, charges}).
    ReportOutcome generate_grouped_report(const std::vector<std::pair<QString, Json>>& groups, const QString& title,
                                          const QString& group_label, const QString& description = QString(),
                                          const QString& output_path = QString()) const;

    // The folder of the assistant's reports (~/.veradeskbilling/reports), created when missing.
    static QString default_reports_dir();
    // Writes the document, creating the output folder first; never over an existing file (the
    // outcome's path is the file as written).
    static ReportOutcome write(const ReportDocument& story, const QString& path);

private:
    // "{prefix}_YYYYMMDD_HHMMSS.pdf" in the reports folder.
    QString default_path(const QString& prefix) const;
    void add_assistant_heading(ReportDocument& story, const QString& title) const;
    static TableLook assistant_summary_look();

    std::map<std::string, QString> m_practice;
    QDateTime m_now;
    QImage m_logo;
    QImage m_header_logo;
};
