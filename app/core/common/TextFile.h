#pragma once

#include <QString>

#include <string>

// A whole text file written at once: the file is replaced only when every byte is on disk, so a
// failed write leaves the old file as it was. Lines end the way the platform writes text.
class TextFile final {
public:
    // False and *error ("Cannot write …") when the file could not be written.
    static bool save(const QString& path, const std::string& text, QString* error);
};
