/*
 * Builds one report from top to bottom in a single document. The constructor writes the heading,
 * the section, text and table calls append in the order they are made, and finish adds the claim
 * detail and closing line before writing the file. Generator and sheet are held by reference and
 * must live until finish returns.
 */
#include "reports/CatalogueStory.h"

#include "reports/ReportGenerator.h"
#include "reports/ReportStyles.h"

CatalogueStory::CatalogueStory(const ReportGenerator& generator, const ClaimSheet& sheet, const QString& title,
                               const QString& subtitle, const QString& range)
    : m_generator(generator), m_sheet(sheet), m_doc(generator.new_document(1, 1, 1.0, 0.5))
{
    m_generator._create_header(m_doc, title, subtitle, range);
}

std::vector<double> CatalogueStory::inches(std::initializer_list<double> widths)
{
    std::vector<double> points;
    for (double width : widths)
        points.push_back(width * ReportDocument::kInch);
    return points;
}

void CatalogueStory::section(const QString& title) { m_doc.add_paragraph(title, ReportStyles::SectionHeader()); }

void CatalogueStory::body(const QString& text) { m_doc.add_paragraph(text, ReportStyles::BodyText()); }

void CatalogueStory::paragraph(const QString& text, const ParagraphStyle& style) { m_doc.add_paragraph(text, style); }

void CatalogueStory::spacer(double inch) { m_doc.add_spacer(inch * ReportDocument::kInch); }

void CatalogueStory::table(std::vector<double> widths, QStringList header, std::vector<QStringList> rows)
{
    ReportDocument::Table table;
    // The column count has to be read before widths is moved on the next line; afterwards the
    // vector can no longer be relied on for its size.
    table.look = ReportGenerator::_get_table_style(int(widths.size()));
    table.widths = std::move(widths);
    table.rows.reserve(rows.size() + 1);
    // The header goes in as the first row, which is why one extra row is reserved.
    table.rows.push_back(std::move(header));
    for (auto& row : rows)
        table.rows.push_back(std::move(row));
    m_doc.add(std::move(table));
}

void CatalogueStory::summary(const std::vector<std::pair<QString, QString>>& metrics, std::vector<double> widths)
{
    section(QStringLiteral("Summary"));
    std::vector<QStringList> rows;
    for (const auto& [metric, value] : metrics)
        rows.push_back({metric, value});
    table(std::move(widths), {QStringLiteral("Metric"), QStringLiteral("Value")}, std::move(rows));
}

// Call this once and last, since it appends to the document before writing and a second call would
// repeat the ending.
ReportOutcome CatalogueStory::finish(const QString& path)
{
    spacer(0.5);
    m_generator._add_claims_detail_table(m_doc, m_sheet);
    spacer(0.3);
    paragraph(QStringLiteral("— End of Report —"), ReportStyles::EndOfReport());
    return ReportGenerator::write(m_doc, path);
}
