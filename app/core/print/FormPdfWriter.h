#pragma once

#include "common/Json.h"
#include "form/FormFieldLook.h"
#include "print/PrintFieldMap.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

class QPainter;

// "Save as PDF": one US Letter page per claim, the blank form drawn in vectors and the claim's
// values written over it as text (selectable, searchable, in the form's font with fallbacks for
// any script), where the form shows them: split boxes part by part in their cells (FieldCells),
// check boxes with their mark, other text as the input aligns it. The file holds patient data:
// it is written whole or not at all, readable by its owner only.
class FormPdfWriter final {
public:
    struct Page {
        Json values;       // form id -> value as the form holds it
        PrintLookup lookup; // where each field sits, in points
    };

    // False with the reason in *error when the file could not be made or written.
    static bool write(const QString& path, const QString& blank_form_pdf, const std::vector<Page>& pages,
                      const FormFieldLook& look, std::string* error);
    // The values alone, a page each, as a PDF (what write() lays over the form).
    static QByteArray text_pages(const std::vector<Page>& pages, const FormFieldLook& look);
    // Draws one page's values in page points.
    static void paint_values(QPainter& painter, const Page& page, const FormFieldLook& look);
};
