/*
 * Follows claim values from field ids to ink on a page. PrintFieldMap finds a position for each
 * field, TextLayer joins values, positions and printer offsets into text items, and render() draws
 * these on an image. Positions are in points on a page of 612 by 792, and the image has four
 * pixels to a point, so the drawing tests measure with a scale of 4. Tests that render must call
 * ensure_gui() first; the others look just at the numbers. The last test covers the offsets kept
 * under each printer's name.
 */
#include "print/PrintFieldMap.h"
#include "print/PrinterOffsets.h"
#include "print/TextLayer.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

const char* const kName = "page1_0_2_patient_s_name_last_first_middle_initial";
const char* const kDosFrom = "page1_0_24a_1_dates_of_service_from_mm_dd_yy";
const char* const kSexF = "page1_0_3_patients_sex_f";
const char* const kRow4Left =
    "page1_0_21_4a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b";
const char* const kRow4Right =
    "page1_0_21_4b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b";

// Drawing text needs the font database of a GUI application; one lives until the process ends.
void ensure_gui()
{
    // Qt allows one application object in a process, so one that already exists is used as it is.
    if (QCoreApplication::instance())
        return;
    // Has to be set before the application is built, as the platform plugin is chosen then.
    // "offscreen" needs no display; a platform set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and the argv pointer, so both must live as long as
    // it does; locals that end with this function would not.
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// Dark pixels of a rendered page inside a rectangle given in points.
int dark_pixels(const QImage& page, QRectF points, double scale)
{
    // Rounded outwards, so pixels cut by an edge count, then clipped so that pixel() is not asked
    // for a point off the image. A rectangle wholly off the page becomes empty, and the loops
    // count 0.
    const QRect area = QRectF(points.topLeft() * scale, points.size() * scale).toAlignedRect() & page.rect();
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

TEST(PrintFieldMap, PlacedWidgetsPrintWhereTheFormPutThemOthersFallBackToTheFormTable)
{
    const std::vector<PlacedField> fields = {
        {"page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs", QRectF(250, 1345, 170, 29), false},
        {kSexF, std::nullopt, true},
        {"widget_not_on_the_form", std::nullopt, false},
        {"page1_0_1_medicare", QRectF(45, 270, 25, 25), true},
    };
    const PrintLookup lookup = PrintFieldMap::build_lookup(fields);
    const PrintFieldPosition& placed = lookup.at("page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs");
    // The form has 2.5 units to a point: 250 / 2.5 = 100, 1345 / 2.5 = 538, 170 / 2.5 = 68 and 29
    // / 2.5 = 11.6.
    EXPECT_DOUBLE_EQ(placed.x, 100);
    EXPECT_DOUBLE_EQ(placed.y, 538);
    EXPECT_DOUBLE_EQ(placed.width, 68);
    EXPECT_DOUBLE_EQ(placed.height, 11.6);
    EXPECT_EQ(placed.type, "text_field");
    EXPECT_EQ(lookup.at("page1_0_1_medicare").type, "checkbox");
    // This field came without a rectangle, so its position is the one in the form table.
    const PrintFieldPosition& fallback = lookup.at(kSexF);
    EXPECT_EQ(fallback.x, 349);
    EXPECT_EQ(fallback.y, 132);
    EXPECT_TRUE(fallback.is_checkbox());
    // With neither a rectangle nor a table entry, a field is left out of the lookup; it is no
    // error.
    EXPECT_EQ(lookup.count("widget_not_on_the_form"), 0u);
}

TEST(PrintFieldMap, TheTwoRowFourDiagnosisCellsAreDistinctKeys)
{
    // The two ids differ in one letter near the front, 4a against 4b, and both end in 4b, so
    // matching by the tail would mix them up.
    const auto left = PrintFieldMap::fallback(kRow4Left);
    const auto right = PrintFieldMap::fallback(kRow4Right);
    ASSERT_TRUE(left && right);
    EXPECT_LT(left->x, right->x);
    EXPECT_FALSE(PrintFieldMap::fallback("page1_0_21_4c_diagnosis"));
}

TEST(PrintFieldMap, SavedClaimPrintsAtTheFormTableUnderItsFormIds)
{
    // A claim the form saved from its catalogue carries catalogue ids.
    const Json values = PrintFieldMap::saved_values(
        Json{{"_2_patient_s_name", "DOE, JANE"}, {kDosFrom, "03 01 26"}, {"unknown_key", "x"}, {"_3_patients_sex_f", "X"}});
    // The catalogue id _2_patient_s_name has become the form id, while kDosFrom, a form id
    // already, is found below under its own name.
    EXPECT_EQ(values.value(kName, ""), "DOE, JANE");
    EXPECT_EQ(values.value(kSexF, ""), "X");
    const PrintLookup lookup = PrintFieldMap::saved_lookup(values);
    EXPECT_EQ(lookup.at(kName).x, 22);
    EXPECT_EQ(lookup.at(kDosFrom).y, 538);
    EXPECT_EQ(lookup.count("unknown_key"), 0u);
}

TEST(TextLayer, DrawsEachValueAtItsBaselineShiftedByTheOffsets)
{
    PrintLookup lookup = {
        {"text", {100, 538, 60, 12, "text_field"}},
        {"no_height", {50, 100, 60, 0, "text_field"}},
        {"box_on", {18, 108, 10, 10, "checkbox"}},
        {"box_off", {68, 108, 10, 10, "checkbox"}},
        {"box_other", {88, 108, 10, 10, "checkbox"}},
        {"blank", {10, 10, 50, 12, "text_field"}},
    };
    const Json values = {{"text", "DOE   JANE "}, {"no_height", "A\tB\r\nC"}, {"box_on", "X"},
                         {"box_off", ""},        {"box_other", "Y"},         {"blank", "   "},
                         {"no_position", "lost"}};
    const TextLayer layer(values, lookup, QPointF(10, -5));
    // Three of seven values are drawn: box_off is empty, box_other holds Y and not X, blank is
    // only spaces, and no_position has no entry in the lookup.
    ASSERT_EQ(layer.field_count(), 3);
    // Runs of spaces shrink to one and the trailing space goes.
    EXPECT_EQ(layer.items()[0].text, QStringLiteral("DOE JANE"));
    // y + Y offset + height - 2 = 538 - 5 + 12 - 2
    EXPECT_EQ(layer.items()[0].baseline, QPointF(111, 543));
    EXPECT_EQ(layer.items()[0].font_points, 8);
    // A tab, and a line break of two characters, each become a single space.
    EXPECT_EQ(layer.items()[1].text, QStringLiteral("A B C"));
    // Text starts 1 point inside its field: 50 + 10 + 1 = 61 across, and 100 - 5 + 12 - 2 = 105
    // down.
    EXPECT_EQ(layer.items()[1].baseline, QPointF(61, 105)); // height 12 when the position has none
    EXPECT_EQ(layer.items()[2].text, QStringLiteral("X"));
    // 18 + 10 + 2 = 30 across; down, the box's own height counts: 108 - 5 + 10 - 2 = 111.
    EXPECT_EQ(layer.items()[2].baseline, QPointF(30, 111)); // 2 points inside the box's left edge
    EXPECT_EQ(layer.items()[2].font_points, 10);
}

TEST(TextLayer, RendersInkOnlyInTheFieldsAtFourTimesThePage)
{
    ensure_gui();
    PrintLookup lookup = {{kName, {22, 128, 199, 14, "text_field"}}, {kSexF, {349, 132, 10, 10, "checkbox"}},
                          {kDosFrom, {19, 538, 59, 12, "text_field"}}};
    const Json values = {{kName, u8"NUÑEZ, JOSÉ 中文"}, {kSexF, "X"}, {kDosFrom, "03 01 26"}};
    // At 300, 300 only the name stays on the page, from x 322 to 521; at -300, -300 all three
    // fields lie outside it.
    for (const QPointF offset : {QPointF(0, 0), QPointF(300, 300), QPointF(-300, -300)}) {
        const TextLayer layer(values, lookup, offset);
        const QImage page = layer.render();
        ASSERT_EQ(page.size(), QSize(2448, 3168));
        // qGray() ignores alpha, so a see-through background of zero pixels would be counted as
        // dark.
        EXPECT_FALSE(page.hasAlphaChannel());
        // The three fields do not overlap, so no pixel is counted twice and the sum can be
        // compared with the whole page.
        int inside = 0;
        for (const auto& [id, at] : lookup)
            inside += dark_pixels(page, QRectF(at.x + offset.x(), at.y + offset.y(), at.width, at.height), 4);
        const int total = dark_pixels(page, QRectF(0, 0, 612, 792), 4);
        if (offset.x() == 0) {
            // Every field drew, including the non-ASCII name, and nothing outside the fields.
            EXPECT_GT(dark_pixels(page, QRectF(22, 128, 199, 14), 4), 500);
            EXPECT_GT(dark_pixels(page, QRectF(349, 132, 10, 10), 4), 50);
            EXPECT_GT(dark_pixels(page, QRectF(19, 538, 59, 12), 4), 200);
            EXPECT_EQ(total, inside);
        } else {
            EXPECT_LE(inside, total); // shifted far off the page: partly or wholly clipped, never a crash
        }
    }
}

TEST(TextLayer, NonAsciiTextPrintsEveryGlyph)
{
    ensure_gui();
    PrintLookup lookup = {{"a", {20, 20, 300, 14, "text_field"}}, {"b", {20, 60, 300, 14, "text_field"}}};
    // Each value is non-ASCII but for a space, so ink from plain letters cannot make up the count.
    // The limits are minimums because glyph shapes depend on the fonts of the machine.
    const TextLayer accented(Json{{"a", u8"é ñ"}}, lookup);
    const TextLayer chinese(Json{{"b", u8"中文"}}, lookup);
    EXPECT_GT(dark_pixels(accented.render(), QRectF(20, 20, 300, 14), 4), 100);
    EXPECT_GT(dark_pixels(chinese.render(), QRectF(20, 60, 300, 14), 4), 100);
}

TEST(PrinterOffsets, KeptPerPrinterAndUnreadableMembersReadAsZero)
{
    EXPECT_EQ(PrinterOffsets::read(Json("not a map"), "Office"), QPointF());
    EXPECT_EQ(PrinterOffsets::read(Json{{"Office", 7}}, "Office"), QPointF());
    // An unreadable x counts as 0 without costing the readable y beside it.
    EXPECT_EQ(PrinterOffsets::read(Json{{"Office", {{"x", "ten"}, {"y", 4}}}}, "Office"), QPointF(0, 4));
    // Offsets are held within 300 points either way when read.
    EXPECT_EQ(PrinterOffsets::read(Json{{"Office", {{"x", 900}, {"y", -900}}}}, "Office"), QPointF(300, -300));

    const Json first = PrinterOffsets::with(Json("not a map"), "Office", QPointF(10, -5));
    const Json both = PrinterOffsets::with(first, "Front Desk", QPointF(-3, 2));
    EXPECT_EQ(PrinterOffsets::read(both, "Office"), QPointF(10, -5));
    EXPECT_EQ(PrinterOffsets::read(both, "Front Desk"), QPointF(-3, 2));
    EXPECT_EQ(PrinterOffsets::read(both, "Elsewhere"), QPointF());
    // Whole offsets are written as integers, 10 and not 10.0, and printers stay in the order they
    // were added.
    EXPECT_EQ(both.dump(), R"({"Office":{"x":10,"y":-5},"Front Desk":{"x":-3,"y":2}})");
}

} // namespace
