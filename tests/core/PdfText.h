#pragma once

// The text of a PDF as a reader would copy it, through poppler's pdftotext (layout kept), and
// the facts pdfinfo and pdffonts tell about the file.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pdf_text {

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text line by line, each line's runs of blanks made one (so a shift of a point does not
// matter, the order and the words do); pages end with a form feed.
inline QString text(const QString& pdf, int first_page = 0, int last_page = 0)
{
    QStringList arguments = {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (first_page > 0)
        arguments << QStringLiteral("-f") << QString::number(first_page) << QStringLiteral("-l")
                  << QString::number(last_page > 0 ? last_page : first_page);
    arguments << pdf << QStringLiteral("-");
    QStringList lines = run(QStringLiteral("pdftotext"), arguments).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line.replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral(" "));
        line = line.trimmed();
    }
    return lines.join(QLatin1Char('\n'));
}

inline QString info(const QString& pdf) { return run(QStringLiteral("pdfinfo"), {pdf}); }
inline QString fonts(const QString& pdf) { return run(QStringLiteral("pdffonts"), {pdf}); }

} // namespace pdf_text
