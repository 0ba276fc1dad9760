#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <string>
#include <vector>

// One widget of a PDF form as MuPDF reports it.
struct PdfWidgetInfo {
    std::string full_name; // dotted name from the /T of every ancestor
    bool is_checkbox = false;
    double x = 0, y = 0, width = 0, height = 0; // points, top-left origin
    int page = 0;
};

// Thin owner of a MuPDF context and document. MuPDF's setjmp-based error handling stays inside
// the implementation; failures come back as values (empty results plus an error text).
class MupdfDocument final {
public:
    ~MupdfDocument();
    MupdfDocument(const MupdfDocument&) = delete;
    MupdfDocument& operator=(const MupdfDocument&) = delete;

    // nullptr and *error set when the file cannot be opened as a PDF.
    static std::unique_ptr<MupdfDocument> open(const QString& path, std::string* error = nullptr);

    int page_count() const;
    // Widgets of every page, pages in order, each page's widgets in the page's order.
    std::vector<PdfWidgetInfo> widgets(std::string* error = nullptr) const;
    // The page at zoom × its point size, 24-bit RGB, no alpha; a null image on failure.
    // Only the page's own drawing unless with_widgets also asks for the widgets' appearances.
    QImage render_page(int page, float zoom, std::string* error = nullptr, bool with_widgets = false) const;

private:
    struct Impl;
    explicit MupdfDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
