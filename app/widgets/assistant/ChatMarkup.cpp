#include "widgets/assistant/ChatMarkup.h"

#include "widgets/common/Styles.h"

#include <QRegularExpression>

namespace {

QString link(const char* scheme, const QString& code)
{
    return Styles::chat_code_link_html(QLatin1String(scheme), code);
}

// Links the codes of one stretch of text (no tags inside). One pass, so a link's own text and
// target are never looked at again.
QString link_codes(const QString& text)
{
    // A diagnosis code: a letter, two digits and optionally a dot with up to four characters
    // (digits, the placeholder X, a seventh character). A procedure code: five digits, with a
    // two-digit modifier after a hyphen. HCPCS: a letter and four digits.
    static const QRegularExpression codes(QStringLiteral(
        "\\b(?:([A-Z]\\d{2}(?:\\.[0-9A-Z]{1,4})?)|(\\d{5})(?:-(\\d{2}))?|([A-Z]\\d{4}))\\b"));
    QString out;
    int from = 0;
    auto it = codes.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        if (m.capturedLength(1))
            out += link("icd10", m.captured(1));
        else if (m.capturedLength(2))
            out += link("cpt", m.captured(2)) +
                   (m.capturedLength(3) ? QStringLiteral("-") + link("modifier", m.captured(3)) : QString());
        else
            out += link("hcpcs", m.captured(4));
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

} // namespace

QString ChatMarkup::to_rich_text(const QString& text)
{
    QString html = text.toHtmlEscaped();
    static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    QString with_bold;
    int from = 0;
    auto it = bold.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        with_bold += html.mid(from, m.capturedStart() - from);
        const QString inner = m.captured(1);
        with_bold += inner.startsWith(QLatin1String("Report:"))
                         ? Styles::chat_report_heading_html(inner)
                         : QStringLiteral("<b>%1</b>").arg(inner);
        from = m.capturedEnd();
    }
    with_bold += html.mid(from);
    with_bold.replace(QLatin1Char('\n'), QLatin1String("<br>"));

    // Codes are linked only in the text between the tags added above.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString out;
    from = 0;
    auto tags = tag.globalMatch(with_bold);
    while (tags.hasNext()) {
        const QRegularExpressionMatch m = tags.next();
        out += link_codes(with_bold.mid(from, m.capturedStart() - from)) + m.captured(0);
        from = m.capturedEnd();
    }
    return out + link_codes(with_bold.mid(from));
}
