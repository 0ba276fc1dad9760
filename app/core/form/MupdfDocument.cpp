/*
 * Opens a PDF with MuPDF, lists its form widgets and renders its pages to QImage. An Impl owns the
 * context and the document for the object's whole life, while pages are loaded per call and
 * dropped on leaving scope. The try_ helpers report failure as false, and their callers then fetch
 * the message from the context. All calls on one object share that context, so they must not run
 * on several threads at once.
 */
#include "form/MupdfDocument.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cstring>

// Every MuPDF call that can throw runs inside one of the small functions below. Their fz_try
// bodies hold only plain C values, so MuPDF's longjmp never skips a C++ destructor; results
// and failures cross back as plain values and become C++ objects outside the try.

namespace {

void ignore_message(void*, const char*) {}

void set_error(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

std::string caught_message(fz_context* ctx, const char* what)
{
    // The context holds only its latest caught error, so this has to run before another MuPDF call
    // can replace it.
    return std::string(what) + ": " + fz_caught_message(ctx);
}

fz_context* new_quiet_context()
{
    // No lock callbacks are given, so the context is meant for one thread at a time.
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (ctx) {
        fz_set_warning_callback(ctx, ignore_message, nullptr);
        fz_set_error_callback(ctx, ignore_message, nullptr);
    }
    return ctx;
}

bool try_open(fz_context* ctx, const char* path, pdf_document** out, int* pages)
{
    pdf_document* doc = nullptr;
    bool ok = true;
    // doc changes inside the try and is read after a possible longjmp; without fz_var the compiler
    // could leave a stale value in it.
    fz_var(doc);
    fz_try(ctx)
    {
        doc = pdf_open_document(ctx, path);
        *pages = pdf_count_pages(ctx, doc);
    }
    fz_catch(ctx)
    {
        ok = false;
    }
    if (!ok) {
        // doc is non-null here when the file opened but counting its pages threw. Dropping a null
        // document does nothing.
        pdf_drop_document(ctx, doc);
        doc = nullptr;
    }
    *out = doc;
    return ok;
}

bool try_load_page(fz_context* ctx, pdf_document* doc, int number, pdf_page** out)
{
    bool ok = true;
    *out = nullptr;
    fz_try(ctx)
    {
        *out = pdf_load_page(ctx, doc, number);
    }
    fz_catch(ctx)
    {
        ok = false;
    }
    return ok;
}

// Full name (caller frees with fz_free), kind and bounds of one widget.
bool try_read_widget(fz_context* ctx, pdf_annot* widget, char** name, int* checkbox, fz_rect* rect)
{
    bool ok = true;
    *name = nullptr;
    fz_try(ctx)
    {
        // Only the type string "checkbox" sets the flag, so radio buttons do not count as
        // checkboxes.
        pdf_obj* field = pdf_annot_obj(ctx, widget);
        *name = pdf_field_name(ctx, field);
        *checkbox = std::strcmp(pdf_field_type_string(ctx, field), "checkbox") == 0;
        *rect = pdf_bound_widget(ctx, widget);
    }
    fz_catch(ctx)
    {
        ok = false;
    }
    return ok;
}

bool try_render(fz_context* ctx, pdf_page* page, float zoom, bool with_widgets, fz_pixmap** out)
{
    bool ok = true;
    *out = nullptr;
    fz_try(ctx)
    {
        // A pdf_page begins with its fz_page, which is what makes this cast valid.
        fz_page* base = reinterpret_cast<fz_page*>(page);
        // Zoom 1 means one pixel per point, so a 612 by 792 point page at zoom 1.5 becomes 918 by
        // 1188 pixels.
        const fz_matrix scale = fz_scale(zoom, zoom);
        *out = with_widgets ? fz_new_pixmap_from_page(ctx, base, scale, fz_device_rgb(ctx), 0)
                            : fz_new_pixmap_from_page_contents(ctx, base, scale, fz_device_rgb(ctx), 0);
    }
    fz_catch(ctx)
    {
        ok = false;
    }
    return ok;
}

} // namespace

struct MupdfDocument::Impl {
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    int pages = 0;

    ~Impl()
    {
        if (ctx) {
            // The document goes first because dropping it still needs the context.
            pdf_drop_document(ctx, doc);
            fz_drop_context(ctx);
        }
    }

    // A loaded page that is dropped when it goes out of scope.
    struct Page {
        fz_context* ctx;
        pdf_page* page = nullptr;
        // page stays null when loading failed, and dropping null does nothing.
        ~Page() { fz_drop_page(ctx, reinterpret_cast<fz_page*>(page)); }
    };
};

MupdfDocument::MupdfDocument(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Defined here because unique_ptr can delete Impl only where that type is complete.
MupdfDocument::~MupdfDocument() = default;

std::unique_ptr<MupdfDocument> MupdfDocument::open(const QString& path, std::string* error)
{
    // Impl takes ownership before anything can fail, so the early returns below release whatever
    // was created.
    auto impl = std::make_unique<Impl>();
    impl->ctx = new_quiet_context();
    if (!impl->ctx) {
        set_error(error, "Cannot create a MuPDF context");
        return nullptr;
    }
    // MuPDF expects UTF-8 paths. The named array keeps the bytes alive while constData is in use.
    const QByteArray local_path = path.toUtf8();
    if (!try_open(impl->ctx, local_path.constData(), &impl->doc, &impl->pages)) {
        set_error(error, caught_message(impl->ctx, ("Cannot open " + local_path.toStdString()).c_str()));
        return nullptr;
    }
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<MupdfDocument>(new MupdfDocument(std::move(impl)));
}

int MupdfDocument::page_count() const
{
    return m_impl->pages;
}

std::vector<PdfWidgetInfo> MupdfDocument::widgets(std::string* error) const
{
    fz_context* ctx = m_impl->ctx;
    std::vector<PdfWidgetInfo> result;
    for (int number = 0; number < m_impl->pages; ++number) {
        // Declared inside the loop, so each page is dropped before the next one loads. Widgets
        // belong to their page, which is why their data is copied out.
        Impl::Page page{ctx};
        if (!try_load_page(ctx, m_impl->doc, number, &page.page)) {
            set_error(error, caught_message(ctx, ("Cannot load page " + std::to_string(number)).c_str()));
            // One unreadable page discards the widgets already collected; callers never get a
            // partial list.
            return {};
        }
        for (pdf_annot* widget = pdf_first_widget(ctx, page.page); widget;
             widget = pdf_next_widget(ctx, widget)) {
            char* name = nullptr;
            int checkbox = 0;
            fz_rect rect{};
            if (!try_read_widget(ctx, widget, &name, &checkbox, &rect)) {
                set_error(error, caught_message(ctx, "Cannot read a form widget"));
                return {};
            }
            PdfWidgetInfo info;
            // The name is copied before MuPDF's buffer is freed, and a null name becomes an empty
            // string.
            info.full_name = name ? name : "";
            fz_free(ctx, name);
            info.is_checkbox = checkbox != 0;
            info.x = rect.x0;
            info.y = rect.y0;
            info.width = rect.x1 - rect.x0;
            info.height = rect.y1 - rect.y0;
            info.page = number;
            result.push_back(std::move(info));
        }
    }
    return result;
}

QImage MupdfDocument::render_page(int page_number, float zoom, std::string* error, bool with_widgets) const
{
    fz_context* ctx = m_impl->ctx;
    // Page numbers start at 0, so a two-page file accepts 0 and 1.
    if (page_number < 0 || page_number >= m_impl->pages) {
        set_error(error, "No page " + std::to_string(page_number));
        return {};
    }
    // Written as a negation so that NaN is refused as well as zero and negative values.
    if (!(zoom > 0)) {
        set_error(error, "Invalid zoom");
        return {};
    }
    Impl::Page page{ctx};
    if (!try_load_page(ctx, m_impl->doc, page_number, &page.page)) {
        set_error(error, caught_message(ctx, ("Cannot load page " + std::to_string(page_number)).c_str()));
        return {};
    }
    fz_pixmap* pixmap = nullptr;
    if (!try_render(ctx, page.page, zoom, with_widgets, &pixmap)) {
        set_error(error, caught_message(ctx, "Cannot render the page"));
        return {};
    }
    const int width = fz_pixmap_width(ctx, pixmap);
    const int height = fz_pixmap_height(ctx, pixmap);
    const int components = fz_pixmap_components(ctx, pixmap);
    const ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    QImage image;
    // The copy below assumes three bytes per pixel, which is RGB without alpha.
    if (components == 3 && width > 0 && height > 0) {
        image = QImage(width, height, QImage::Format_RGB888);
        if (!image.isNull()) {
            // Rows are copied singly because the two strides can differ: QImage pads each row to a
            // multiple of four bytes, so 5 pixels take 15 bytes of data in a row of 16.
            for (int row = 0; row < height; ++row)
                std::memcpy(image.scanLine(row), samples + row * stride, static_cast<size_t>(width) * 3);
        }
    }
    // The image has its own copy of the samples, so the pixmap can go before the result is
    // checked.
    fz_drop_pixmap(ctx, pixmap);
    if (image.isNull())
        set_error(error, "Cannot build the page picture");
    return image;
}
