/*
 * Produces the saved claim PDF in two layers. The values are first painted as text onto otherwise
 * blank Letter pages held in memory, then PdfPageStack lays those pages over the blank form, and
 * the merged bytes go to disk. Painting works in page points throughout, so the positions in a
 * page's lookup are used without conversion. Each step hands back an empty result or false on
 * failure, which stops the ones after it.
 */
#include "print/FormPdfWriter.h"

#include "common/AtomicFile.h"
#include "print/FieldCells.h"
#include "print/PdfPageStack.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

// Anything but a string reads as empty and is skipped by paint_values();
// PrintFieldMap::saved_values() turns booleans and numbers into strings beforehand.
QString text_of(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The form's inputs draw font_size / 1.5 pixels per point of the page (FormFieldLook::font_px).
QFont value_font(const FormFieldLook& look)
{
    QFont font(look.font_family);
    font.setFamilies({look.font_family, QStringLiteral("Courier"), QStringLiteral("monospace")});
    // The default size 11 gives about 7.3 points. The floor of 1 keeps the size positive, as Qt
    // requires.
    font.setPointSizeF(std::max(1.0, look.font_size / 1.5));
    font.setBold(look.bold);
    font.setItalic(look.italic);
    return font;
}

QString one_line(const QString& text)
{
    // The pair \r\n comes first in the pattern so that it turns into one space, not two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\t\\x{2028}\\x{2029}]"));
    QString flat = text;
    return flat.replace(breaks, QStringLiteral(" "));
}

} // namespace

void FormPdfWriter::paint_values(QPainter& painter, const Page& page, const FormFieldLook& look)
{
    if (!page.values.is_object())
        return;
    const QFont font = value_font(look);
    QFont mark_font = font;
    mark_font.setBold(true);
    // A colour name Qt cannot read falls back to black.
    const QColor colour = QColor(look.font_color).isValid() ? QColor(look.font_color) : QColor(Qt::black);
    painter.save();
    painter.setPen(colour);
    for (const auto& [id, value] : page.values.items()) {
        const QString text = text_of(value);
        if (text.trimmed().isEmpty())
            continue;
        // A value with no known position is left out.
        const auto found = page.lookup.find(id);
        if (found == page.lookup.end())
            continue;
        const PrintFieldPosition& at = found->second;
        // A field stored without a height gets a 12 point line, so there is something to centre
        // the text in.
        const QRectF rect(at.x, at.y, at.width, at.height > 0 ? at.height : 12);
        if (at.is_checkbox()) {
            // Only an exact "X" counts as checked; other text in a check box draws nothing.
            if (text == QLatin1String("X")) {
                QFont sized = mark_font;
                // The mark follows the box and not the text font: a 12 point high box gives 8.4
                // points, and very small boxes still get 4.
                sized.setPointSizeF(std::max(4.0, 0.7 * rect.height()));
                painter.setFont(sized);
                painter.drawText(rect, Qt::AlignCenter, look.check_mark.isEmpty() ? QStringLiteral("X") : look.check_mark);
            }
            continue;
        }
        painter.setFont(font);
        // An empty list means an ordinary box or a value that does not parse, and both fall
        // through to the plain text below.
        const std::vector<FieldCells::Part> parts = FieldCells::parts(id, text);
        if (!parts.empty()) {
            for (const FieldCells::Part& part : parts)
                painter.drawText(part.cell, Qt::AlignCenter | Qt::TextDontClip, part.text);
            continue;
        }
        // One point is kept free at each side. Text too long for its box runs past the edge
        // instead of being cut.
        painter.drawText(rect.adjusted(1, 0, -1, 0), int(at.alignment) | Qt::AlignVCenter | Qt::TextDontClip,
                         one_line(text));
    }
    painter.restore();
}

QByteArray FormPdfWriter::text_pages(const std::vector<Page>& pages, const FormFieldLook& look)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope closes the writer before the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one device unit per point
        // With no margins the painter's origin is the corner of the paper, so field positions need
        // no shift.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        writer.setCreator(QStringLiteral("Veradesk Medical Billing"));
        QPainter painter(&writer);
        // The writer starts on its first page by itself, so a new one is asked for only from the
        // second claim on.
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paint_values(painter, pages[i], look);
        }
        painter.end();
    }
    return bytes;
}

bool FormPdfWriter::write(const QString& path, const QString& blank_form_pdf, const std::vector<Page>& pages,
                          const FormFieldLook& look, std::string* error)
{
    // The checks come before any work on the target path. The error pointer must not be null,
    // since failures are written through it.
    if (pages.empty()) {
        *error = "no claim to write";
        return false;
    }
    if (!QFile::exists(blank_form_pdf)) {
        *error = "the blank form " + blank_form_pdf.toStdString() + " is missing";
        return false;
    }
    const QByteArray text = text_pages(pages, look);
    if (text.isEmpty()) {
        *error = "the claims' text could not be laid out";
        return false;
    }
    // over_base() has already filled in the error when it returns nothing.
    const QByteArray merged = PdfPageStack::over_base(blank_form_pdf, text, error);
    if (merged.isEmpty())
        return false;
    // The length is passed along because PDF bytes may contain zeros.
    const WriteResult written = AtomicFile::replace(path, std::string_view(merged.constData(), size_t(merged.size())));
    if (!written) {
        *error = written.reason;
        return false;
    }
    // Patient data: the owner's alone, whatever the folder's default.
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = "the permissions of " + path.toStdString() + " could not be set";
        return false;
    }
    return true;
}
