#include "reports/document/ReportDocument.h"

#include "common/PrivateFiles.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QLineF>
#include <QVector>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRawFont>
#include <QPdfWriter>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// "dir/name.pdf" as the n-th report of its name: itself, then "dir/name_2.pdf", "dir/name_3.pdf".
QString numbered(const QString& path, int n)
{
    if (n == 1)
        return path;
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return QStringLiteral("%1_%2").arg(path).arg(n);
    return QStringLiteral("%1_%2.%3").arg(path.left(path.size() - suffix.size() - 1)).arg(n).arg(suffix);
}

bool is_taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The file a report is written into before it gets its name: beside the target, so that naming
// it is a rename, created with the permissions any new file gets, and removed unless placed.
struct PartFile {
    QFile file;
    bool placed = false;
    ~PartFile()
    {
        if (!placed)
            file.remove();
    }

    bool open_beside(const QString& path)
    {
        const QFileInfo target(path);
        for (int attempt = 0; attempt < 100; ++attempt) {
            file.setFileName(QDir(target.absolutePath())
                                 .filePath(QStringLiteral(".%1.%2.part")
                                               .arg(target.fileName())
                                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return PrivateFiles::make_private(file.fileName());
            if (!file.exists())
                return false; // not a name taken by chance: the folder refuses the file
        }
        return false;
    }

    // Gives the finished file the first free name of path, path_2, ... The rename itself refuses
    // to replace a file (Qt renames without replacing), so a name another writer took between
    // the look and the rename is skipped, never overwritten. The name given, or nothing.
    std::optional<QString> place(const QString& path)
    {
        file.close();
        constexpr int kMostOfOneName = 10000;
        for (int n = 1; n <= kMostOfOneName; ++n) {
            const QString candidate = numbered(path, n);
            if (is_taken(candidate))
                continue;
            if (file.rename(candidate)) {
                placed = true;
                return candidate;
            }
            if (!is_taken(candidate))
                return std::nullopt;
        }
        return std::nullopt;
    }
};

// Cell and paragraph lines are this many times the font size apart unless a style says otherwise.
constexpr double kLineFactor = 1.2;

// Breaks text into the lines that fit a width: at word boundaries, or anywhere in a word that
// is wider than the width (a long code must not run off the page).
template <typename Measure>
QStringList wrapped_lines(const QString& text, const QFont& font, Measure&& measure, double width, QPaintDevice* device)
{
    QStringList lines;
    if (!text.contains(QLatin1Char('\n')) && measure(text) <= width)
        return QStringList{text}; // most cells: one line, measured once
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (measure(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1.0, width));
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

double aligned_x(double left, double width, double text_width, Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return left + (width - text_width) / 2;
    if (alignment & Qt::AlignRight)
        return left + width - text_width;
    return left;
}

// Lays the blocks out page by page, drawing as it goes.
class Paginator {
public:
    Paginator(QPdfWriter& writer, QPainter& painter, QMarginsF margins, const ReportDocument::PageHook& hook)
        : m_writer(writer), m_painter(painter), m_margins(margins), m_hook(hook)
    {
        start_page();
    }

    int pages() const { return m_page; }

    void place_all(const std::vector<ReportDocument::Block>& blocks)
    {
        for (size_t i = 0; i < blocks.size(); ++i) {
            const ReportDocument::Block& block = blocks[i];
            if (const auto* paragraph = std::get_if<ReportDocument::Paragraph>(&block)) {
                if (paragraph->style.keep_with_next && !at_page_top() && m_y + lead_height(blocks, i) > bottom())
                    next_page();
                place_paragraph(*paragraph, tail_height(blocks, i));
            } else if (const auto* spacer = std::get_if<ReportDocument::Spacer>(&block)) {
                m_y += spacer->height;
            } else if (const auto* image = std::get_if<ReportDocument::Image>(&block)) {
                place_image(*image);
            } else {
                place_table(std::get<ReportDocument::Table>(block), tail_height(blocks, i));
            }
        }
    }

private:
    double top() const { return m_margins.top(); }
    double bottom() const { return ReportDocument::kPageHeight - m_margins.bottom(); }
    double frame_left() const { return m_margins.left(); }
    double frame_width() const { return ReportDocument::kPageWidth - m_margins.left() - m_margins.right(); }
    bool at_page_top() const { return m_y <= top() + 0.01; }

    void start_page()
    {
        ++m_page;
        m_y = top();
        m_font_set = false;
        if (m_hook) {
            m_painter.save();
            m_hook(m_painter, m_page);
            m_painter.restore();
        }
    }

    void next_page()
    {
        m_writer.newPage();
        start_page();
    }

    void use_font(const QFont& font)
    {
        if (!m_font_set || !(font == m_font)) {
            m_painter.setFont(font);
            m_font = font;
            m_font_set = true;
        }
    }

    QStringList paragraph_lines(const ReportDocument::Paragraph& paragraph, const QFontMetricsF& metrics)
    {
        const ParagraphStyle& style = paragraph.style;
        const QFont font = ReportDocument::font(style.bold, style.size);
        return wrapped_lines(
            paragraph.text, font, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
            frame_width() - 2 * style.border_padding, &m_writer);
    }

    double paragraph_height(const ReportDocument::Paragraph& paragraph)
    {
        const ParagraphStyle& style = paragraph.style;
        const QFontMetricsF metrics(ReportDocument::font(style.bold, style.size), &m_writer);
        return style.space_before + 2 * style.border_padding +
               double(paragraph_lines(paragraph, metrics).size()) * style.leading;
    }

    // A table's header rows and its first body row: what must share a page with its heading.
    double table_start_height(const ReportDocument::Table& table)
    {
        const TableLook& look = table.look;
        const QFont header_font = ReportDocument::font(look.header_bold, look.header_size);
        const QFont body_font = ReportDocument::font(false, look.body_size);
        const QFontMetricsF header_metrics(header_font, &m_writer);
        const QFontMetricsF body_metrics(body_font, &m_writer);
        double height = 0;
        for (size_t i = 0; i < table.rows.size() && i <= size_t(look.header_rows); ++i) {
            const bool header = int(i) < look.header_rows;
            height += lay_row(table, i, header ? header_metrics : body_metrics, header ? header_font : body_font,
                              (header ? look.header_size : look.body_size) * kLineFactor)
                          .height;
        }
        return height;
    }

    // A heading with what it heads: the paragraphs and spacers after it up to the first rows of
    // the next table (or the next heading).
    double lead_height(const std::vector<ReportDocument::Block>& blocks, size_t heading)
    {
        double height = paragraph_height(std::get<ReportDocument::Paragraph>(blocks[heading]));
        for (size_t j = heading + 1; j < blocks.size(); ++j) {
            if (const auto* paragraph = std::get_if<ReportDocument::Paragraph>(&blocks[j])) {
                if (paragraph->style.keep_with_next || paragraph->style.keep_with_previous)
                    break;
                height += paragraph_height(*paragraph);
            } else if (const auto* spacer = std::get_if<ReportDocument::Spacer>(&blocks[j])) {
                height += spacer->height;
            } else if (const auto* image = std::get_if<ReportDocument::Image>(&blocks[j])) {
                height += image->height;
                break;
            } else {
                height += table_start_height(std::get<ReportDocument::Table>(blocks[j]));
                break;
            }
        }
        return height;
    }

    // The closing lines that must share a page with the end of block `index`: the spacers and
    // keep-with-previous paragraphs right after it; 0 when none follows.
    double tail_height(const std::vector<ReportDocument::Block>& blocks, size_t index)
    {
        double height = 0;
        double kept = 0;
        for (size_t j = index + 1; j < blocks.size(); ++j) {
            if (const auto* spacer = std::get_if<ReportDocument::Spacer>(&blocks[j])) {
                height += spacer->height;
            } else if (const auto* paragraph = std::get_if<ReportDocument::Paragraph>(&blocks[j]);
                       paragraph && paragraph->style.keep_with_previous) {
                height += paragraph_height(*paragraph);
                kept = height;
            } else {
                break;
            }
        }
        return kept;
    }

    void place_paragraph(const ReportDocument::Paragraph& paragraph, double tail)
    {
        const ParagraphStyle& style = paragraph.style;
        if (!at_page_top())
            m_y += style.space_before;
        const QFont font = ReportDocument::font(style.bold, style.size);
        const QFontMetricsF metrics(font, &m_writer);
        const double width = frame_width() - 2 * style.border_padding;
        const QStringList lines = paragraph_lines(paragraph, metrics);
        m_y += style.border_padding;
        use_font(font);
        m_painter.setPen(style.color);
        for (int k = 0; k < lines.size(); ++k) {
            const QString& line = lines[k];
            const double needed = style.leading + (k + 1 == lines.size() ? tail : 0.0);
            if (m_y + needed > bottom() && !at_page_top()) {
                next_page();
                use_font(font);
                m_painter.setPen(style.color);
            }
            const double baseline = m_y + (style.leading + metrics.ascent() - metrics.descent()) / 2;
            const double x = aligned_x(frame_left() + style.border_padding, width, metrics.horizontalAdvance(line),
                                       style.alignment);
            m_painter.drawText(QPointF(x, baseline), line);
            m_y += style.leading;
        }
        m_y += style.border_padding + style.space_after;
    }

    void place_image(const ReportDocument::Image& image)
    {
        if (m_y + image.height > bottom() && !at_page_top())
            next_page();
        const double x = frame_left() + (frame_width() - image.width) / 2;
        m_painter.drawImage(QRectF(x, m_y, image.width, image.height), image.image);
        m_y += image.height;
    }

    struct LaidRow {
        std::vector<QStringList> cells;
        double height = 0;
        bool header = false;
    };

    // A text shaped once: its glyphs, ready to draw, and its width. Table cells repeat the same
    // texts (dates, codes, names) row after row, and shaping is a good part of drawing a text.
    struct Shaped {
        QList<QGlyphRun> runs;
        double width = 0;
        double ascent = 0;
    };

    const Shaped& shaped(const QFont& font, const QString& text)
    {
        QHash<QString, Shaped>& cache = m_shaped[std::make_pair(font.bold(), font.pointSizeF())];
        const auto found = cache.constFind(text);
        if (found != cache.constEnd())
            return found.value();
        QTextLayout layout(text, font, &m_writer);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1.0e6);
        layout.endLayout();
        Shaped made;
        made.runs = layout.glyphRuns();
        made.width = line.naturalTextWidth();
        made.ascent = line.ascent();
        if (cache.size() >= 200000)
            cache.clear(); // bounded: a huge table of unique texts only loses the reuse
        return cache.insert(text, made).value();
    }

    double advance(const QFont& font, const QString& text) { return shaped(font, text).width; }

    // The cell texts of the rows on this page, gathered per font and colour and drawn as a few
    // glyph runs when the page's part of the table is done: the PDF writer's cost is mostly per
    // text drawn, not per glyph. Glyphs stay in row order, so the text reads row by row.
    struct QueuedText {
        QRawFont font;
        QColor color;
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
    };

    void queue_glyphs(const QPointF& origin, const QGlyphRun& run, const QColor& color)
    {
        const QRawFont font = run.rawFont();
        auto it = std::find_if(m_queued.begin(), m_queued.end(),
                               [&](const QueuedText& q) { return q.color == color && q.font == font; });
        if (it == m_queued.end()) {
            m_queued.push_back(QueuedText{font, color, {}, {}});
            it = m_queued.end() - 1;
        }
        it->glyphs += run.glyphIndexes();
        for (const QPointF& position : run.positions())
            it->positions.append(position + origin);
    }

    // Row backgrounds likewise: one fill per colour for the page's part of the table.
    void queue_fill(const QRectF& rect, const QColor& color)
    {
        auto it = std::find_if(m_fills.begin(), m_fills.end(), [&](const auto& fill) { return fill.first == color; });
        if (it == m_fills.end()) {
            m_fills.emplace_back(color, QVector<QRectF>());
            it = m_fills.end() - 1;
        }
        it->second.append(rect);
    }

    // Backgrounds first, then the text over them.
    void flush_cell_text()
    {
        m_painter.setPen(Qt::NoPen);
        for (const auto& [color, rects] : m_fills) {
            m_painter.setBrush(color);
            m_painter.drawRects(rects);
        }
        m_painter.setBrush(Qt::NoBrush);
        m_fills.clear();
        for (const QueuedText& queued : m_queued) {
            QGlyphRun run;
            run.setRawFont(queued.font);
            run.setGlyphIndexes(queued.glyphs);
            run.setPositions(queued.positions);
            m_painter.setPen(queued.color);
            m_painter.drawGlyphRun(QPointF(0, 0), run);
        }
        m_queued.clear();
    }

    LaidRow lay_row(const ReportDocument::Table& table, size_t index, const QFontMetricsF& metrics,
                    const QFont& font, double leading)
    {
        const TableLook& look = table.look;
        LaidRow row;
        row.header = int(index) < look.header_rows;
        const QStringList& texts = table.rows[index];
        size_t most = 1;
        for (size_t column = 0; column < table.widths.size(); ++column) {
            const QString text = int(column) < texts.size() ? texts[int(column)] : QString();
            const double width = table.widths[column] - look.padding_left - look.padding_right;
            row.cells.push_back(wrapped_lines(
                text, font, [&](const QString& piece) { return advance(font, piece); }, width, &m_writer));
            most = std::max(most, size_t(row.cells.back().size()));
        }
        const double padding = row.header && look.header_padding >= 0 ? 2 * look.header_padding
                                                                      : look.padding_top + look.padding_bottom;
        row.height = double(most) * leading + padding;
        return row;
    }

    void place_table(const ReportDocument::Table& table, double tail)
    {
        const TableLook& look = table.look;
        const QFont header_font = ReportDocument::font(look.header_bold, look.header_size);
        const QFont body_font = ReportDocument::font(false, look.body_size);
        const QFontMetricsF header_metrics(header_font, &m_writer);
        const QFontMetricsF body_metrics(body_font, &m_writer);
        double total_width = 0;
        for (double width : table.widths)
            total_width += width;
        const double left = frame_left() + (frame_width() - total_width) / 2;

        std::vector<LaidRow> headers;
        for (size_t i = 0; i < table.rows.size() && int(i) < look.header_rows; ++i)
            headers.push_back(lay_row(table, i, header_metrics, header_font, look.header_size * kLineFactor));

        double segment_top = m_y;
        auto close_segment = [&] {
            flush_cell_text();
            draw_segment_lines(table, left, total_width, segment_top, m_y);
        };
        auto draw_headers = [&] {
            for (const LaidRow& header : headers)
                draw_row(table, header, 0, left, header_font, header_metrics);
        };
        double header_height = 0;
        for (const LaidRow& header : headers)
            header_height += header.height;

        // The header rows start where the first body row fits below them (and, for a table of
        // one row, the closing lines too): a header never sits alone at the foot of a page.
        const bool single_row = table.rows.size() <= headers.size() + 1;
        const double start_height = table_start_height(table) + (single_row ? tail : 0.0);
        if (m_y + start_height > bottom() && !at_page_top())
            next_page();
        segment_top = m_y;
        draw_headers();
        // A row never runs past the bottom margin: one taller than a whole page keeps the lines
        // that fit (cells are cut to their reports' lengths, so only extreme data gets here).
        const double leading = look.body_size * kLineFactor;
        const double padding = look.padding_top + look.padding_bottom;
        const int most_lines = std::max(1, int((bottom() - top() - header_height - padding - tail) / leading));
        size_t body_index = 0;
        for (size_t i = headers.size(); i < table.rows.size(); ++i, ++body_index) {
            LaidRow row = lay_row(table, i, body_metrics, body_font, leading);
            if (row.height > padding + most_lines * leading) {
                for (QStringList& lines : row.cells)
                    lines = lines.mid(0, most_lines);
                row.height = padding + most_lines * leading;
            }
            // The last row takes the closing lines along to its page.
            const double needed = row.height + (i + 1 == table.rows.size() ? tail : 0.0);
            if (m_y + needed > bottom() && m_y > segment_top + header_height + 0.01) {
                close_segment();
                next_page();
                segment_top = m_y;
                draw_headers();
            }
            draw_row(table, row, body_index, left, body_font, body_metrics);
        }
        close_segment();
    }

    void draw_row(const ReportDocument::Table& table, const LaidRow& row, size_t body_index, double left,
                  const QFont& font, const QFontMetricsF& metrics)
    {
        const TableLook& look = table.look;
        double width = 0;
        for (double column : table.widths)
            width += column;
        QColor background;
        if (row.header)
            background = look.header_background;
        else if (!look.row_backgrounds.empty())
            background = look.row_backgrounds[body_index % look.row_backgrounds.size()];
        if (background.isValid() && background != Qt::white)
            queue_fill(QRectF(left, m_y, width, row.height), background);

        const double size = row.header ? look.header_size : look.body_size;
        const double leading = size * kLineFactor;
        const double pad_top = row.header && look.header_padding >= 0 ? look.header_padding : look.padding_top;
        const double pad_bottom = row.header && look.header_padding >= 0 ? look.header_padding : look.padding_bottom;
        const QColor text_color = row.header ? look.header_text : QColor(Qt::black);
        double x = left;
        for (size_t column = 0; column < table.widths.size(); ++column) {
            const QStringList& lines = row.cells[column];
            Qt::Alignment alignment = column < look.alignments.size() ? look.alignments[column] : Qt::AlignLeft;
            if (row.header && look.header_centred)
                alignment = Qt::AlignHCenter;
            const double inner_left = x + look.padding_left;
            const double inner_width = table.widths[column] - look.padding_left - look.padding_right;
            // Text sits at the top or the bottom of its cell; rows of one line look the same either way.
            const double text_height = double(lines.size()) * leading;
            double line_top = look.top_aligned ? m_y + pad_top : m_y + row.height - pad_bottom - text_height;
            for (const QString& line : lines) {
                if (!line.isEmpty()) {
                    const double baseline = line_top + (leading + metrics.ascent() - metrics.descent()) / 2;
                    const Shaped& text = shaped(font, line);
                    const QPointF origin(aligned_x(inner_left, inner_width, text.width, alignment),
                                         baseline - text.ascent);
                    for (const QGlyphRun& run : text.runs)
                        queue_glyphs(origin, run, text_color);
                }
                line_top += leading;
            }
            x += table.widths[column];
        }
        m_y += row.height;
        m_rules.append(QLineF(left, m_y, left + width, m_y)); // drawn with the column rules, in one go
    }

    // The lines that span the rows drawn on this page: the top rule, the column rules, the frame.
    void draw_segment_lines(const ReportDocument::Table& table, double left, double width, double from, double to)
    {
        const TableLook& look = table.look;
        QVector<QLineF> rules;
        rules.swap(m_rules);
        if (to <= from)
            return;
        if (look.grid_width > 0) {
            rules.append(QLineF(left, from, left + width, from));
            double x = left;
            rules.append(QLineF(x, from, x, to));
            for (double column : table.widths) {
                x += column;
                rules.append(QLineF(x, from, x, to));
            }
            m_painter.setPen(QPen(look.grid_color, look.grid_width));
            m_painter.drawLines(rules);
        }
        if (look.frame_width > 0) {
            m_painter.setPen(QPen(look.frame_color, look.frame_width));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(QRectF(left, from, width, to - from));
        }
    }

    QPdfWriter& m_writer;
    QPainter& m_painter;
    QMarginsF m_margins;
    const ReportDocument::PageHook& m_hook;
    int m_page = 0;
    double m_y = 0;
    QFont m_font;
    bool m_font_set = false;
    std::map<std::pair<bool, double>, QHash<QString, Shaped>> m_shaped;
    QVector<QLineF> m_rules; // the row rules of the table part on this page
    std::vector<QueuedText> m_queued;
    std::vector<std::pair<QColor, QVector<QRectF>>> m_fills;
};

} // namespace

ReportDocument::ReportDocument(QMarginsF margins) : m_margins(margins) {}

QFont ReportDocument::font(bool bold, double size)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // Names, addresses and payers may be written in any script.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

std::optional<QString> ReportDocument::write(const QString& path, int* pages, QString* written) const
{
    PartFile part;
    QFile& file = part.file;
    if (!part.open_beside(path))
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    int page_count = 0;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setResolution(72); // one device unit is one point
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Veradesk Medical Billing"));
        QPainter painter;
        if (!painter.begin(&writer))
            return QStringLiteral("Could not start the PDF %1").arg(path);
        Paginator paginator(writer, painter, m_margins, m_hook);
        paginator.place_all(m_blocks);
        page_count = paginator.pages();
        if (!painter.end())
            return QStringLiteral("Could not finish the PDF %1").arg(path);
    }
    if (!file.flush())
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    const std::optional<QString> placed = part.place(path);
    if (!placed)
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    if (pages)
        *pages = page_count;
    if (written)
        *written = *placed;
    return std::nullopt;
}
