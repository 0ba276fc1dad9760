/*
 * Merges two PDFs by turning pages into form XObjects, reusable drawings that a page can call by
 * name. The base page is converted once and shared, each overlay page is converted in turn, and
 * every output page is a short content stream that draws the first and then the second. MuPDF
 * reports errors by long jump, so each resource is declared before its try block, marked with
 * fz_var and released in the always block, whether or not the work succeeded. The finished
 * document is written to memory and copied into a QByteArray.
 */
#include "print/PdfPageStack.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace {

// Keeps MuPDF from printing its messages; the failure text is taken from fz_caught_message()
// instead.
void ignore_message(void*, const char*) {}

// The page's content streams as one buffer (a page may split its content into several).
fz_buffer* page_contents(fz_context* ctx, pdf_obj* page)
{
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    if (!pdf_is_array(ctx, contents))
        return pdf_load_stream(ctx, contents);
    fz_buffer* all = fz_new_buffer(ctx, 1024);
    fz_try(ctx)
    {
        for (int i = 0; i < pdf_array_len(ctx, contents); ++i) {
            fz_buffer* part = pdf_load_stream(ctx, pdf_array_get(ctx, contents, i));
            fz_append_buffer(ctx, all, part);
            // The separator keeps the last operator of one stream from joining the first of the
            // next, as "Q" and "q" would into "Qq".
            fz_append_byte(ctx, all, '\n');
            fz_drop_buffer(ctx, part);
        }
    }
    fz_catch(ctx)
    {
        // On failure the half-filled buffer has no other owner, so it is dropped before the error
        // goes on to the caller.
        fz_drop_buffer(ctx, all);
        fz_rethrow(ctx);
    }
    return all;
}

// A page of src as a form XObject of dst (its resources copied over once through map).
pdf_obj* page_as_xobject(fz_context* ctx, pdf_document* dst, pdf_graft_map* map, pdf_document* src, int number)
{
    // The page, its box and its resources are borrowed from src and are not dropped here.
    // Annotations are not taken over, so form widgets do not appear in the result.
    pdf_obj* page = pdf_lookup_page_obj(ctx, src, number);
    // MediaBox and Resources may be set on a parent node of the page tree, hence the inheritable
    // lookup.
    const fz_rect box = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
    pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
    pdf_obj* copied = nullptr;
    fz_buffer* contents = nullptr;
    pdf_obj* xobject = nullptr;
    // Without fz_var, values assigned inside the try block could be lost after a long jump, and
    // the clean-up would then work with stale pointers.
    fz_var(copied);
    fz_var(contents);
    fz_try(ctx)
    {
        // A page without resources still gets an empty dictionary.
        copied = resources ? pdf_graft_mapped_object(ctx, map, resources) : pdf_new_dict(ctx, dst, 0);
        contents = page_contents(ctx, page);
        // The identity matrix keeps the page's own coordinates, with no scaling or shift.
        xobject = pdf_new_xobject(ctx, dst, box, fz_identity, copied, contents);
    }
    fz_always(ctx)
    {
        // The XObject keeps what it needs, so the local references go in both cases.
        pdf_drop_obj(ctx, copied);
        fz_drop_buffer(ctx, contents);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
    return xobject;
}

} // namespace

QByteArray PdfPageStack::over_base(const QString& base_pdf, const QByteArray& overlay_pdf, std::string* error)
{
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx) {
        *error = "the PDF library could not start";
        return QByteArray();
    }
    fz_set_warning_callback(ctx, ignore_message, nullptr);
    fz_set_error_callback(ctx, ignore_message, nullptr);

    QByteArray result;
    const QByteArray base_path = base_pdf.toLocal8Bit();
    pdf_document* base = nullptr;
    pdf_document* overlay = nullptr;
    pdf_document* out = nullptr;
    fz_buffer* overlay_bytes = nullptr;
    fz_stream* overlay_stream = nullptr;
    pdf_graft_map* base_map = nullptr;
    pdf_graft_map* overlay_map = nullptr;
    pdf_obj* base_xobject = nullptr;
    fz_buffer* out_bytes = nullptr;
    fz_output* output = nullptr;
    fz_var(base);
    fz_var(overlay);
    fz_var(out);
    fz_var(overlay_bytes);
    fz_var(overlay_stream);
    fz_var(base_map);
    fz_var(overlay_map);
    fz_var(base_xobject);
    fz_var(out_bytes);
    fz_var(output);
    fz_try(ctx)
    {
        base = pdf_open_document(ctx, base_path.constData());
        overlay_bytes = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(overlay_pdf.constData()),
                                                       size_t(overlay_pdf.size()));
        overlay_stream = fz_open_buffer(ctx, overlay_bytes);
        overlay = pdf_open_document_with_stream(ctx, overlay_stream);
        out = pdf_create_document(ctx);
        // One map per source document, because a map remembers which objects of that source were
        // already copied. Fonts shared by several overlay pages are therefore stored once.
        base_map = pdf_new_graft_map(ctx, out);
        overlay_map = pdf_new_graft_map(ctx, out);
        base_xobject = page_as_xobject(ctx, out, base_map, base, 0);
        // Every output page takes the base page's size. Nothing is scaled, so the overlay lines up
        // only when its pages share that size and origin.
        const fz_rect base_box =
            pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, pdf_lookup_page_obj(ctx, base, 0), PDF_NAME(MediaBox)));
        const int pages = pdf_count_pages(ctx, overlay);
        for (int i = 0; i < pages; ++i) {
            pdf_obj* text = nullptr;
            pdf_obj* resources = nullptr;
            fz_buffer* contents = nullptr;
            pdf_obj* page = nullptr;
            fz_var(text);
            fz_var(resources);
            fz_var(contents);
            fz_var(page);
            // The nested try releases each page's objects before the next page starts; an error is
            // passed on to the outer block.
            fz_try(ctx)
            {
                text = page_as_xobject(ctx, out, overlay_map, overlay, i);
                resources = pdf_new_dict(ctx, out, 1);
                pdf_obj* xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 2);
                // These names must match the ones called in the content stream below.
                pdf_dict_puts(ctx, xobjects, "Form", base_xobject);
                pdf_dict_puts(ctx, xobjects, "Claim", text);
                contents = fz_new_buffer(ctx, 64);
                // Later drawing covers earlier, so the claim comes second. Each q and Q pair
                // restores the graphics state, so nothing the form sets carries over into the
                // claim's text.
                fz_append_string(ctx, contents, "q /Form Do Q q /Claim Do Q\n");
                page = pdf_add_page(ctx, out, base_box, 0, resources, contents);
                // pdf_add_page() only creates the page object; this puts it in the page tree, with
                // -1 meaning at the end.
                pdf_insert_page(ctx, out, -1, page);
            }
            fz_always(ctx)
            {
                pdf_drop_obj(ctx, page);
                fz_drop_buffer(ctx, contents);
                pdf_drop_obj(ctx, resources);
                pdf_drop_obj(ctx, text);
            }
            fz_catch(ctx)
            {
                fz_rethrow(ctx);
            }
        }
        out_bytes = fz_new_buffer(ctx, 1 << 16);
        output = fz_new_output_with_buffer(ctx, out_bytes);
        pdf_write_options options = pdf_default_write_options;
        options.do_compress = 1;
        options.do_compress_fonts = 1;
        // Leaves out objects that nothing refers to.
        options.do_garbage = 1;
        pdf_write_document(ctx, out, output, &options);
        // Closing flushes the output, so it must come before the buffer is read.
        fz_close_output(ctx, output);
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, out_bytes, &data);
        // The storage belongs to out_bytes, which is dropped below, so the bytes are copied here.
        result = QByteArray(reinterpret_cast<const char*>(data), int(length));
    }
    fz_always(ctx)
    {
        // Runs after success and failure alike; the drop functions accept null for whatever was
        // never created. Users go before what they use, such as the output before its buffer.
        fz_drop_output(ctx, output);
        fz_drop_buffer(ctx, out_bytes);
        pdf_drop_obj(ctx, base_xobject);
        pdf_drop_graft_map(ctx, overlay_map);
        pdf_drop_graft_map(ctx, base_map);
        pdf_drop_document(ctx, out);
        pdf_drop_document(ctx, overlay);
        fz_drop_stream(ctx, overlay_stream);
        fz_drop_buffer(ctx, overlay_bytes);
        pdf_drop_document(ctx, base);
    }
    fz_catch(ctx)
    {
        *error = std::string("the PDF could not be made: ") + fz_caught_message(ctx);
        // An empty result is what tells the caller of the failure.
        result.clear();
    }
    // Last, since every drop above needs the context.
    fz_drop_context(ctx);
    return result;
}
