#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Comma-separated text as RFC 4180 describes it: quoted fields may hold commas, line breaks
// and doubled quotes; lines end in CRLF or LF; a leading UTF-8 byte-order mark is skipped.
class CsvReader final {
public:
    // Every row, the header included; absent (and *error) when a quoted field is never closed.
    // An empty last line is not a row.
    static std::optional<std::vector<QStringList>> parse(QString text, QString* error = nullptr);
};
