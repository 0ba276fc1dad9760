#include "widgets/assistant/ChatMarkup.h"

#include "widgets/common/Styles.h"

#include <QRegularExpression>

namespace {

QString link(const char* scheme, const QString& code)
{
    return Styles::chat_code_link_html(QLatin1String(scheme), code);
}

QString as_is(const QString& stretch) { return stretch; }

// The text rebuilt in one pass: each match of `pattern` becomes replace(match) and each stretch
// between matches between(stretch). What a replacement writes is never looked at again.
template <typename Replace, typename Between>
QString rewrite(const QString& text, const QRegularExpression& pattern, Replace&& replace, Between&& between)
{
    QString out;
    int from = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += between(text.mid(from, m.capturedStart() - from));
        out += replace(m);
        from = m.capturedEnd();
    }
    return out + between(text.mid(from));
}

// Links the codes of one stretch of text (no tags inside).
QString link_codes(const QString& text)
{
    // A diagnosis code: a letter, two digits and optionally a dot with up to four characters
    // (digits, the placeholder X, a seventh character). A procedure code: five digits, with a
    // two-digit modifier after a hyphen. HCPCS: a letter and four digits.
    static const QRegularExpression codes(QStringLiteral(
        "\\b(?:([A-Z]\\d{2}(?:\\.[0-9A-Z]{1,4})?)|(\\d{5})(?:-(\\d{2}))?|([A-Z]\\d{4}))\\b"));
    const auto code_link = [](const QRegularExpressionMatch& m) {
        if (m.capturedLength(1))
            return link("icd10", m.captured(1));
        if (m.capturedLength(2))
            return link("cpt", m.captured(2)) +
                   (m.capturedLength(3) ? QStringLiteral("-") + link("modifier", m.captured(3)) : QString());
        return link("hcpcs", m.captured(4));
    };
    return rewrite(text, codes, code_link, as_is);
}

} // namespace

QString ChatMarkup::to_rich_text(const QString& text)
{
    static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    const auto bold_span = [](const QRegularExpressionMatch& m) {
        const QString inner = m.captured(1);
        return inner.startsWith(QLatin1String("Report:")) ? Styles::chat_report_heading_html(inner)
                                                           : QStringLiteral("<b>%1</b>").arg(inner);
    };
    QString with_bold = rewrite(text.toHtmlEscaped(), bold, bold_span, as_is);
    with_bold.replace(QLatin1Char('\n'), QLatin1String("<br>"));

    // Codes are linked only in the text between the tags added above.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return rewrite(with_bold, tag, [](const QRegularExpressionMatch& m) { return m.captured(0); }, link_codes);
}
