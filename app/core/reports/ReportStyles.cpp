/*
 * Builds each paragraph style on first use and hands out the same constant object afterwards. The
 * function-local statics are initialised once even when a report is written on a worker thread.
 * The page layout adds leading per line, so a one-line ReportTitle moves the position down 22
 * points plus 12 after it; the space before a paragraph is dropped at the top of a page.
 */
#include "reports/ReportStyles.h"

namespace {

ParagraphStyle style(const char* name, bool bold, double size, double leading, Qt::Alignment alignment,
                     QColor color, double before, double after, double padding = 0)
{
    ParagraphStyle made;
    made.name = QString::fromLatin1(name);
    made.bold = bold;
    made.size = size;
    made.leading = leading;
    made.alignment = alignment;
    made.color = color;
    made.space_before = before;
    made.space_after = after;
    made.border_padding = padding;
    return made;
}

} // namespace

const ParagraphStyle& ReportStyles::ReportTitle()
{
    static const ParagraphStyle s = style("ReportTitle", true, 18, 22, Qt::AlignHCenter, QColor(0x33, 0x33, 0x33), 0, 12);
    return s;
}

const ParagraphStyle& ReportStyles::ReportSubtitle()
{
    static const ParagraphStyle s = style("ReportSubtitle", false, 11, 12, Qt::AlignHCenter, QColor(0x66, 0x66, 0x66), 0, 6);
    return s;
}

const ParagraphStyle& ReportStyles::PracticeName()
{
    static const ParagraphStyle s = style("PracticeName", true, 16, 20, Qt::AlignHCenter, QColor(0, 0, 0), 0, 4);
    return s;
}

const ParagraphStyle& ReportStyles::PracticeInfo()
{
    static const ParagraphStyle s = style("PracticeInfo", false, 9, 12, Qt::AlignHCenter, QColor(0x88, 0x88, 0x88), 0, 2);
    return s;
}

const ParagraphStyle& ReportStyles::SectionHeader()
{
    static const ParagraphStyle s = [] {
        // The padding of 4 applies on all sides: text wraps 8 points narrower than the frame, and
        // a one-line heading needs 12 + 8 + 18 = 38 points before its space after.
        ParagraphStyle made = style("SectionHeader", true, 12, 18, Qt::AlignLeft, QColor(0x33, 0x33, 0x33), 12, 6, 4);
        made.keep_with_next = true;
        return made;
    }();
    return s;
}

const ParagraphStyle& ReportStyles::EndOfReport()
{
    static const ParagraphStyle s = [] {
        // Copied from ReportSubtitle, so changes there carry over here. The flag makes the last
        // row before it reserve this line's 12 points, plus any spacer between them.
        ParagraphStyle made = ReportSubtitle();
        made.keep_with_previous = true;
        return made;
    }();
    return s;
}

const ParagraphStyle& ReportStyles::TableCell()
{
    static const ParagraphStyle s = style("TableCell", false, 9, 11, Qt::AlignLeft, QColor(0, 0, 0), 0, 0);
    return s;
}

const ParagraphStyle& ReportStyles::BodyText()
{
    static const ParagraphStyle s = style("BodyText", false, 10, 12, Qt::AlignLeft, QColor(0, 0, 0), 0, 0);
    return s;
}
