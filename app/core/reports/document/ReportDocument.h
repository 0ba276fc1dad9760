#pragma once

#include "reports/document/ParagraphStyle.h"
#include "reports/document/TableLook.h"

#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QPainter;

// The report pages: a flow of paragraphs, spacers, tables and images laid out on as many US
// Letter pages as they need, with a hook called at the start of every page. Text stays text
// (selectable and searchable); fonts are embedded. Sizes are in points.
class ReportDocument final {
public:
    static constexpr double kInch = 72.0;
    static constexpr double kPageWidth = 8.5 * kInch;
    static constexpr double kPageHeight = 11.0 * kInch;

    struct Paragraph {
        QString text;
        ParagraphStyle style;
    };
    struct Spacer {
        double height = 0;
    };
    struct Image {
        QImage image;
        double width = 0;
        double height = 0;
    };
    struct Table {
        std::vector<double> widths; // one per column
        std::vector<QStringList> rows; // header rows first
        TableLook look;
    };
    using Block = std::variant<Paragraph, Spacer, Image, Table>;

    // Given the painter (in points, origin at the page's top left) and the page number from 1.
    using PageHook = std::function<void(QPainter& painter, int page)>;

    explicit ReportDocument(QMarginsF margins);

    void add(Block block) { m_blocks.push_back(std::move(block)); }
    void add_paragraph(const QString& text, const ParagraphStyle& style) { add(Paragraph{text, style}); }
    void add_spacer(double height) { add(Spacer{height}); }
    void set_page_hook(PageHook hook) { m_hook = std::move(hook); }
    void set_title(const QString& title) { m_title = title; }

    const std::vector<Block>& blocks() const { return m_blocks; }
    QMarginsF margins() const { return m_margins; }

    // Writes the PDF; the file appears only when it is complete, and it never replaces a file:
    // when `path` is taken (two reports of the same second), it lands beside it as name_2.pdf,
    // name_3.pdf, ..., the first name free at the moment it is put in place. Answers the failure
    // text, or nothing on success (then *pages holds the page count and *written the path the
    // file has, when given).
    std::optional<QString> write(const QString& path, int* pages = nullptr, QString* written = nullptr) const;

    // The font of the report pages: Helvetica's metric twin, with a fallback for scripts it lacks.
    static QFont font(bool bold, double size);

private:
    QMarginsF m_margins;
    std::vector<Block> m_blocks;
    PageHook m_hook;
    QString m_title;
};
