#pragma once

#include <QString>

// What a report method answers: the file written, or why none was.
struct ReportOutcome {
    QString path; // the file as written: beside the one asked for when that name was taken
    QString error; // empty on success
    int pages = 0;
    bool ok() const { return error.isEmpty(); }
};
