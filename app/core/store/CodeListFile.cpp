/*
 * Reads a code file into a JSON list of entries and writes such a list back as text. The file
 * name's ending picks the parser; reading then checks size and encoding before handing over to the
 * JSON or CSV branch. Entries are only lightly checked here, and fees may still be text. A failure
 * gives no value and a message, unlike an empty list, which means the input was accepted but held
 * nothing usable.
 */
#include "store/CodeListFile.h"

#include "common/CsvReader.h"
#include "store/json/JsonReader.h"
#include "store/json/JsonWriter.h"

#include <QFile>
#include <QTextCodec>

namespace {

constexpr qint64 kLargestCodeFile = 256LL * 1024 * 1024;

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Strict UTF-8: a file in another encoding is refused instead of being stored as replacement
// characters.
std::optional<QString> decode_utf8(const QByteArray& bytes, QString* error)
{
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    // Passing a state makes the codec count the invalid sequences; without it they would turn into
    // replacement characters with nothing to tell them apart.
    QTextCodec::ConverterState state;
    const QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0) {
        fail(error, QStringLiteral("The file is not UTF-8 text."));
        return std::nullopt;
    }
    return text;
}

// The column of a field: its lower-case name, else its capitalised name; -1 when neither.
int column_of(const QStringList& header, const QString& lower_name)
{
    // Matches "code" or "Code" exactly; "CODE" gives -1.
    const int lower_index = header.indexOf(lower_name);
    if (lower_index >= 0)
        return lower_index;
    QString capitalised = lower_name;
    capitalised[0] = capitalised[0].toUpper();
    return header.indexOf(capitalised);
}

} // namespace

std::optional<Json> CodeListFile::read(const QString& path, const std::string& default_type, QString* error)
{
    const bool is_json = path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
    const bool is_csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    // Decided before the file is opened, so another ending gives an empty list without an error
    // even when the path does not exist.
    if (!is_json && !is_csv)
        return Json::array();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, file.errorString());
        return std::nullopt;
    }
    // Checked before readAll, which would load the whole file into memory.
    if (file.size() > kLargestCodeFile) {
        fail(error, QStringLiteral("The file is too large for a code list (%1 MB).").arg(file.size() / (1024 * 1024)));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(error, file.errorString());
        return std::nullopt;
    }
    const std::optional<QString> text = decode_utf8(bytes, error);
    if (!text)
        return std::nullopt;
    // The JSON parser takes the original bytes; for it the decoding served only as the encoding
    // check.
    if (is_json)
        return parse_json(bytes, error);
    return parse_csv(*text, default_type, error);
}

std::optional<Json> CodeListFile::parse_json(const QByteArray& bytes, QString* error)
{
    Json document;
    try {
        document = JsonReader::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const std::exception& e) {
        fail(error, QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    if (document.is_object()) {
        const auto codes = document.find("codes");
        if (codes == document.end() || !codes->is_array())
            return Json::array();
        return std::move(*codes);
    }
    if (document.is_array())
        return document;
    // A lone number, string or null is valid JSON without entries, so it is no error.
    return Json::array();
}

std::optional<Json> CodeListFile::parse_csv(const QString& text, const std::string& default_type, QString* error)
{
    QString csv_error;
    const auto rows = CsvReader::parse(text, &csv_error);
    if (!rows) {
        fail(error, QStringLiteral("Invalid CSV: ") + csv_error);
        return std::nullopt;
    }
    Json entries = Json::array();
    if (rows->empty())
        return entries;
    const QStringList& header = rows->front();
    const int code = column_of(header, QStringLiteral("code"));
    const int description = column_of(header, QStringLiteral("description"));
    const int type = column_of(header, QStringLiteral("type"));
    const int category = column_of(header, QStringLiteral("category"));
    const int fee = column_of(header, QStringLiteral("fee"));
    const auto cell = [](const QStringList& row, int column) {
        // An absent column (-1) or a short row reads as empty text, so the optional fields need no
        // tests of their own.
        return column >= 0 && column < row.size() ? row.at(column) : QString();
    };
    for (std::size_t i = 1; i < rows->size(); ++i) {
        const QStringList& row = rows->at(i);
        // Without a code or description column every row is dropped; with both, only rows too
        // short to reach them are.
        if (code < 0 || description < 0 || code >= row.size() || description >= row.size())
            continue;
        const QString row_type = cell(row, type);
        const QString row_fee = cell(row, fee);
        // A fee such as "$1,200.00" stays text, while a blank one becomes the number 0.0.
        entries.push_back(Json{
            {"code", cell(row, code).toStdString()},
            {"description", cell(row, description).toStdString()},
            {"type", row_type.isEmpty() ? default_type : row_type.toStdString()},
            {"category", cell(row, category).toStdString()},
            {"fee", row_fee.trimmed().isEmpty() ? Json(0.0) : Json(row_fee.toStdString())},
        });
    }
    return entries;
}

std::string CodeListFile::serialise(const Json& entries)
{
    return JsonWriter::dump(entries, 2, true);
}
