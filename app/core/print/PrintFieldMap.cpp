/*
 * Works out where each field prints and what text goes there. With a form on screen, placed
 * rectangles are scaled to points and the fixed geometry table fills the gaps. Without one, saved
 * claim data is first rekeyed to form ids, and saved_lookup() then takes those values and finds
 * their positions in the table alone.
 */
#include "print/PrintFieldMap.h"

#include "form/BoxFieldTable.h"
#include "form/PdfFieldMap.h"

std::optional<PrintFieldPosition> PrintFieldMap::fallback(const std::string& form_id)
{
    const PdfFieldPosition* row = PdfFieldMap::find(form_id);
    if (!row)
        return std::nullopt;
    // Dollar amounts stand against their cents, as the form view shows them.
    const bool dollars = form_id.find("dollars") != std::string::npos;
    return PrintFieldPosition{double(row->x), double(row->y), double(row->width), double(row->height), row->type,
                              dollars ? Qt::AlignRight : Qt::AlignLeft};
}

PrintLookup PrintFieldMap::build_lookup(const std::vector<PlacedField>& fields)
{
    PrintLookup lookup;
    for (const PlacedField& field : fields) {
        if (field.scene_rect) {
            const QRectF& r = *field.scene_rect;
            // Scene pixels become points: a field at x = 250 prints at 100. If an id occurs twice,
            // the later field wins.
            lookup[field.id] = {r.x() / kSceneScale, r.y() / kSceneScale, r.width() / kSceneScale,
                                r.height() / kSceneScale, field.checkable ? "checkbox" : "text_field",
                                field.alignment};
        } else if (auto position = fallback(field.id)) {
            lookup[field.id] = *position;
        }
    }
    return lookup;
}

Json PrintFieldMap::saved_values(const Json& claim_data)
{
    Json values = Json::object();
    if (!claim_data.is_object())
        return values;
    for (const auto& [key, value] : claim_data.items()) {
        std::string id = key;
        // A key that is already a form id is kept. Others are tried as catalogue ids, and a key
        // unknown to both tables stays unchanged.
        if (!PdfFieldMap::find(id)) {
            if (const BoxCell* cell = BoxFieldTable::cell(key))
                id = cell->form_id;
        }
        // Everything ends up as text: true becomes "X", the mark paint_values() looks for, and
        // 12.5 becomes "12.5". Nulls, arrays and objects are dropped.
        if (value.is_string())
            values[id] = value;
        else if (value.is_boolean())
            values[id] = value.get<bool>() ? "X" : "";
        else if (value.is_number())
            values[id] = value.dump();
    }
    return values;
}

PrintLookup PrintFieldMap::saved_lookup(const Json& values)
{
    PrintLookup lookup;
    for (const auto& item : values.items()) {
        // Ids without a widget get no entry, so their values are not drawn.
        if (auto position = fallback(item.key()))
            lookup[item.key()] = *position;
    }
    return lookup;
}
