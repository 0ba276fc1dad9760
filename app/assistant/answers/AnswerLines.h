#pragma once

#include <QString>
#include <QStringList>

// An answer in chat markup, built line by line; blank() gives the empty line between blocks.
class AnswerLines final {
public:
    AnswerLines& operator<<(const QString& line)
    {
        m_lines << line;
        return *this;
    }
    AnswerLines& operator<<(const char* line) { return *this << QString::fromUtf8(line); }
    AnswerLines& blank() { return *this << QString(); }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

private:
    QStringList m_lines;
};

namespace answer_text {

// The first `length` characters and "..." when the text is longer.
inline QString cut(const QString& text, int length)
{
    return text.size() > length ? text.left(length) + QStringLiteral("...") : text;
}

// The answer when a code database cannot be built or read: the reason, and what still works.
inline QString database_unavailable(const QString& error)
{
    AnswerLines a;
    a << "**⚠️ The code database is not available**";
    a.blank() << error;
    a.blank() << "Questions about form boxes, modifiers, place of service, denials and billing tips still work. "
                 "Check that the data folder can be written, then ask again.";
    return a.text();
}

} // namespace answer_text

// Look-up pages the answers point to.
namespace answer_links {
inline const char* const AMA_CPT = "https://www.ama-assn.org/practice-management/cpt";
inline const char* const CMS_FEE_SCHEDULE = "https://www.cms.gov/medicare/physician-fee-schedule/search";
inline const char* const NPI_REGISTRY = "https://npiregistry.cms.hhs.gov/";
// Where this application keeps the practice's own CPT list: the Form Setup dialog's code tab.
inline const char* const CUSTOM_CODE_LISTS = "**Form Setup → CPT Codes**";
} // namespace answer_links
