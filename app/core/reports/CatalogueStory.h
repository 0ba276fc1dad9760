#pragma once

#include "reports/ReportOutcome.h"
#include "reports/document/ReportDocument.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

class ClaimSheet;
class ReportGenerator;
struct ParagraphStyle;

// One catalogue report being built: the heading, the sections and, at the end, the claim
// detail table over every claim and the closing line.
class CatalogueStory final {
public:
    CatalogueStory(const ReportGenerator& generator, const ClaimSheet& sheet, const QString& title,
                   const QString& subtitle, const QString& range);

    // Widths in inches as points.
    static std::vector<double> inches(std::initializer_list<double> widths);

    void section(const QString& title);
    void body(const QString& text);
    void paragraph(const QString& text, const ParagraphStyle& style);
    void spacer(double inch);
    // A table in the standard look: the header row, then the rows.
    void table(std::vector<double> widths, QStringList header, std::vector<QStringList> rows);
    // Section "Summary" with the "Metric" / "Value" table.
    void summary(const std::vector<std::pair<QString, QString>>& metrics,
                 std::vector<double> widths = inches({3, 2}));
    ReportOutcome finish(const QString& path);

private:
    const ReportGenerator& m_generator;
    const ClaimSheet& m_sheet;
    ReportDocument m_doc;
};
