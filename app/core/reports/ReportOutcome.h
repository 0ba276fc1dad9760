#pragma once

#include <QString>

// What a report method answers: the file written, or why none was.
struct ReportOutcome {
    QString path;
    QString error; // empty on success
    int pages = 0;
    bool ok() const { return error.isEmpty(); }
};
