#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// Lays the pages of one PDF over the first page of another, in vectors: each page of the
// result draws the base page (the blank form, shared by every page) and then one page of the
// overlay (the claim's text) on top. Text stays text, fonts stay embedded.
class PdfPageStack final {
public:
    // The merged PDF's bytes; empty with *error set when a file cannot be read or written.
    static QByteArray over_base(const QString& base_pdf, const QByteArray& overlay_pdf, std::string* error);
};
