/*
 * Splits a date or a phone area code over the separate cells printed on the claim form. A table
 * built on first use gives each split box its kind and where its cells sit across the page, while
 * PdfFieldMap supplies the row and height. A value is parsed first, then each piece is paired with
 * its rectangle. An empty result means the box is not split or the value did not parse, and
 * FormPdfWriter then draws the value whole.
 */
#include "print/FieldCells.h"

#include "form/CalendarDate.h"
#include "form/PdfFieldMap.h"

#include <QDate>
#include <QRegularExpression>

#include <unordered_map>

namespace {

enum class Kind { Date, BirthDate, AreaCode };

// Where the cells of one box sit across the page: the left edges of the MM, DD and year
// cells (points; dates only) and the width of each. Rows come from the form's field table.
struct CellSpec {
    Kind kind;
    // These stay 0 for an area code, whose single cell is the widget's own rectangle.
    double month_x = 0, day_x = 0, year_x = 0;
    double width = 0;
    double year_width = 0;
};

constexpr double kDateCell = 21;  // two digits with room either side
constexpr double kYearCell4 = 25; // four digits

// Box 24A: the cells between the form's dotted dividers (39.6 and 61.2 in the From date,
// 104.4 and 126 in the To date); the other boxes: a cell starting just left of the MM, DD and
// YY sub-labels the form prints, or on the 10-pitch columns where the box prints none (12 and
// 31).
const std::unordered_map<std::string, CellSpec>& specs()
{
    // Built once and never changed afterwards, so the pointers spec_of() hands out stay valid.
    static const std::unordered_map<std::string, CellSpec> table = [] {
        std::unordered_map<std::string, CellSpec> t;
        auto date = [&t](const std::string& id, double mm, double dd, double yy) {
            t[id] = {Kind::Date, mm, dd, yy, kDateCell, kDateCell};
        };
        auto birth = [&t](const std::string& id, double mm, double dd, double yy) {
            t[id] = {Kind::BirthDate, mm, dd, yy, kDateCell, kYearCell4};
        };
        for (int line = 1; line <= 6; ++line) {
            const std::string prefix = "page1_0_24a_" + std::to_string(line) + "_dates_of_service_";
            // Each cell ends at or just before the next one: 18.6 + 21 = 39.6, 39.6 + 21 = 60.6
            // and 61.2 + 20 = 81.2, which stays clear of the To date's start at 83.4.
            t[prefix + "from_mm_dd_yy"] = {Kind::Date, 18.6, 39.6, 61.2, 21, 20};
            t[prefix + "to_mm_dd_yy"] = {Kind::Date, 83.4, 104.4, 126, 21, 20};
        }
        birth("page1_0_3_patients_birth_date_mm_dd_ccyy", 236.5, 258, 283);
        birth("page1_0_9b_other_insureds_date_of_birth_mm_dd_ccyy", 22, 44, 67);
        birth("page1_0_11a_insureds_date_of_birth_mm_dd_ccyy", 389, 411, 435);
        date("page1_0_12_patients_or_authorized_persons_signature_i_authorize_date", 281, 303, 325);
        date("page1_0_14_first_date_of_current_illness_symptom_or_injury_accident_or_pregnancy_lmp_mm_dd_yy", 23, 45,
             69);
        date("page1_0_15_if_patient_has_had_same_or_similar_illness_give_first_date_mm_dd_yy", 277, 299, 323);
        for (const char* box : {"page1_0_16_dates_parient_unable_to_work_in_current_occupation_",
                                "page1_0_18_hospitalizaion_dates_related_to_current_services_"}) {
            date(std::string(box) + "from_mm_dd_yy", 400, 422, 446);
            date(std::string(box) + "to_mm_dd_yy", 501, 523, 547);
        }
        date("page1_0_31_date", 101, 123, 145);
        for (const char* id : {"page1_0_5_patients_phone_area_code", "page1_0_7_insureds_phone_area_code",
                               "page1_0_33_billing_provider_phone_area_code"})
            t[id] = {Kind::AreaCode};
        return t;
    }();
    return table;
}

const CellSpec* spec_of(const std::string& form_id)
{
    const auto found = specs().find(form_id);
    return found == specs().end() ? nullptr : &found->second;
}

QString two_digits(const QString& group)
{
    // Pads on the left only, so "7" becomes "07" and "12" stays as it is.
    return group.rightJustified(2, QLatin1Char('0'));
}

// Fits the year to its cell. With two digits, "1952" gives "52". With four, a short year gets this
// century unless that would put a birth year in the future: during 2025, "52" would be 2052 and
// becomes "1952", while "10" becomes "2010".
QString year_for(const QString& year, int cell_digits, bool birth_date)
{
    if (cell_digits == 2)
        return year.right(2);
    if (year.size() == 4)
        return year;
    const int yy = year.toInt();
    const int this_century = QDate::currentDate().year() / 100 * 100;
    if (birth_date && this_century + yy > QDate::currentDate().year())
        return QString::number(this_century - 100 + yy);
    return QString::number(this_century + yy);
}

} // namespace

bool FieldCells::has_cells(const std::string& form_id)
{
    return spec_of(form_id) != nullptr;
}

std::vector<QRectF> FieldCells::cells(const std::string& form_id)
{
    // Both tables must know the id: the cell table for the split, PdfFieldMap for the row.
    const CellSpec* layout = spec_of(form_id);
    const PdfFieldPosition* row = PdfFieldMap::find(form_id);
    if (!layout || !row)
        return {};
    if (layout->kind == Kind::AreaCode)
        return {QRectF(row->x, row->y, row->width, row->height)};
    // The order month, day, year is relied on by parts(), which picks the boxes by index.
    return {QRectF(layout->month_x, row->y, layout->width, row->height),
            QRectF(layout->day_x, row->y, layout->width, row->height),
            QRectF(layout->year_x, row->y, layout->year_width, row->height)};
}

std::vector<FieldCells::Part> FieldCells::parts(const std::string& form_id, const QString& value)
{
    const CellSpec* layout = spec_of(form_id);
    if (!layout)
        return {};
    const std::vector<QRectF> boxes = cells(form_id);
    if (boxes.empty())
        return {};
    if (layout->kind == Kind::AreaCode) {
        // Accepts exactly three digits, with optional parentheses and spaces: "555" and "( 555 )"
        // both give "555". A longer run such as "5551234" does not match, so nothing of it is cut
        // off.
        static const QRegularExpression area(QStringLiteral("^\\s*\\(?\\s*(\\d{3})\\s*\\)?\\s*$"));
        const QRegularExpressionMatch match = area.match(value);
        if (!match.hasMatch())
            return {};
        return {{match.captured(1), boxes[0]}};
    }
    const std::optional<CalendarDate::Parts> date = CalendarDate::parts(value);
    if (!date)
        return {};
    // Only birth dates ask for four digits, so the century rule in year_for() is never applied to
    // other dates.
    const int year_digits = layout->kind == Kind::BirthDate ? 4 : 2;
    return {{two_digits(date->month), boxes[0]},
            {two_digits(date->day), boxes[1]},
            {year_for(date->year, year_digits, layout->kind == Kind::BirthDate), boxes[2]}};
}
