/*
 * Splits the text into rows in a single pass, with one flag telling whether the position is inside
 * quotes. Characters collect in a field, a comma moves the field into the row, and a line end
 * moves the row into the result. What is left without a final line end is flushed after the loop.
 */
#include "common/CsvReader.h"

std::optional<std::vector<QStringList>> CsvReader::parse(QString text, QString* error)
{
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool row_started = false; // the current line holds anything, even an empty first field

    const auto end_field = [&] {
        row << field;
        field.clear();
    };
    const auto end_row = [&] {
        end_field();
        rows.push_back(row);
        row.clear();
        row_started = false;
    };

    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    // Both quotes are consumed and one is kept: "a""b" reads as a"b.
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            row_started = true;
        } else if (c == QLatin1Char(',')) {
            end_field();
            row_started = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CRLF is taken as one line end; otherwise its LF would add a row holding one empty
            // field.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            end_row();
        } else {
            field += c;
            row_started = true;
        }
    }
    if (quoted) {
        if (error)
            *error = QStringLiteral("a quoted field is not closed");
        return std::nullopt;
    }
    // The flag matters for a last line holding only "", where field and row are both empty.
    if (row_started || !field.isEmpty() || !row.isEmpty())
        end_row();
    return rows;
}
