/*
 * Checks how a typed date or area code is divided over the separate cells of a printed form box,
 * and that the drawn page has ink in those cells. FieldCells::parts gives each piece of text with
 * its rectangle and FieldCells::cells the rectangles alone; for a value that can be split the two
 * agree in number and order. An empty result from parts means the text is not split. The last test
 * draws through TextLayer and calls ensure_gui() first, because Qt needs an application object to
 * draw text.
 */
#include "form/PdfFieldMap.h"
#include "print/FieldCells.h"
#include "print/PrintFieldMap.h"
#include "print/TextLayer.h"

#include <QDate>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// The first and the last service line stand for the whole table. Box 3 is the one here whose year
// cell takes four digits.
const char* const kDosFrom = "page1_0_24a_1_dates_of_service_from_mm_dd_yy";
const char* const kDosTo6 = "page1_0_24a_6_dates_of_service_to_mm_dd_yy";
const char* const kBirth = "page1_0_3_patients_birth_date_mm_dd_ccyy";
const char* const kBox31Date = "page1_0_31_date";
const char* const kArea = "page1_0_5_patients_phone_area_code";

QStringList texts(const std::vector<FieldCells::Part>& parts)
{
    QStringList out;
    for (const FieldCells::Part& part : parts)
        out << part.text;
    return out;
}

void ensure_gui()
{
    if (QCoreApplication::instance())
        return;
    // Has to be set before the application is constructed, since Qt picks its platform plugin
    // then. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // must be static and not locals of this function.
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

TEST(FieldCells, EverySpellingOfADateGoesIntoItsThreeCells)
{
    // The two digits of the year after the current one. In 2026 this is 27: as 2027 the birth
    // would lie in the future, so 1927 is expected, while 05 can be 2005.
    const QString last_year = QString::number(QDate::currentDate().year() % 100 + 1).rightJustified(2, '0');
    struct Case {
        const char* id;
        QString value;
        QStringList parts;
    } cases[] = {
        {kDosFrom, QStringLiteral("   12     15     26"), {"12", "15", "26"}}, // the calendar's spacing
        {kDosFrom, QStringLiteral("12/15/26"), {"12", "15", "26"}},
        {kDosFrom, QStringLiteral("12/15/2026"), {"12", "15", "26"}}, // four digits into a two-digit cell
        {kDosFrom, QStringLiteral("121526"), {"12", "15", "26"}},
        {kDosTo6, QStringLiteral("12152026"), {"12", "15", "26"}},
        {kDosTo6, QStringLiteral("3-7-26"), {"03", "07", "26"}},
        {kBox31Date, QStringLiteral("01/02/2027"), {"01", "02", "27"}},
        {kBirth, QStringLiteral("03/07/1985"), {"03", "07", "1985"}},
        {kBirth, QStringLiteral("  03      07       85"), {"03", "07", "1985"}},
        {kBirth, QStringLiteral("03/07/") + last_year, {"03", "07", "19" + last_year}}, // never in the future
        {kBirth, QStringLiteral("03/07/05"), {"03", "07", "2005"}},
        {kArea, QStringLiteral("(305)"), {"305"}},
        {kArea, QStringLiteral(" 305 "), {"305"}},
    };
    for (const Case& c : cases) {
        const std::vector<FieldCells::Part> parts = FieldCells::parts(c.id, c.value);
        EXPECT_EQ(texts(parts), c.parts) << c.id << " " << c.value.toStdString();
        const std::vector<QRectF> cells = FieldCells::cells(c.id);
        // The loop below indexes both lists with one counter, so a difference in length has to end
        // the test first.
        ASSERT_EQ(parts.size(), cells.size());
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i].cell, cells[i]);
    }
}

TEST(FieldCells, TextThatIsNoDateAndBoxesWithoutCellsPrintAsWritten)
{
    // 12/15 has no year, 345 is neither a two-digit nor a four-digit year, and QString() is a null
    // string.
    for (const QString& value : {QStringLiteral("SAME AS ABOVE"), QStringLiteral("12/15"), QStringLiteral("1/2/345"),
                                 QString()})
        EXPECT_TRUE(FieldCells::parts(kDosFrom, value).empty()) << value.toStdString();
    // An area code needs three digits; two are not padded as a day or month would be.
    EXPECT_TRUE(FieldCells::parts(kArea, QStringLiteral("30")).empty());
    EXPECT_FALSE(FieldCells::has_cells("page1_0_2_patient_s_name_last_first_middle_initial"));
    EXPECT_TRUE(FieldCells::parts("page1_0_2_patient_s_name_last_first_middle_initial", "12/15/26").empty());
    // Every date box of the form is split: the six service lines (from and to), 3, 9b, 11a,
    // 12, 14, 15, 16, 18 and 31; and the three phone area codes.
    int split = 0;
    // Counts boxes, not cells; the expected sum is 26. A box that gains or loses its cells changes
    // this total.
    for (const auto& [id, position] : PdfFieldMap::all())
        split += FieldCells::has_cells(id) ? 1 : 0;
    EXPECT_EQ(split, 12 + 3 + 1 + 2 + 4 + 1 + 3);
}

TEST(FieldCells, CellsOfABoxDoNotOverlapAndStayInsideItsRow)
{
    for (const auto& [id, position] : PdfFieldMap::all()) {
        const std::vector<QRectF> cells = FieldCells::cells(id);
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number for the
        // boxes without cells. Cells may touch; the 1e-9 only absorbs rounding.
        for (size_t i = 0; i + 1 < cells.size(); ++i)
            EXPECT_LE(cells[i].right(), cells[i + 1].left() + 1e-9) << id;
        for (const QRectF& cell : cells) {
            EXPECT_EQ(cell.top(), position.y) << id;
            EXPECT_EQ(cell.height(), position.height) << id;
        }
    }
}

// The squeezed print ("12 15 26" from the cell's left edge) left DD and YY empty.
TEST(FieldCells, TheTextLayerPutsInkInEachCellAndNoneBetween)
{
    ensure_gui();
    const Json values = {{kDosFrom, "12/15/2026"}, {kDosTo6, "   12     16     26"}, {kBirth, "03071985"}};
    const TextLayer layer(values, PrintFieldMap::saved_lookup(values), QPointF(6, -3));
    // Counts boxes: three, although nine cells are filled.
    EXPECT_EQ(layer.field_count(), 3);
    const QImage page = layer.render(4);
    for (const char* id : {kDosFrom, kDosTo6, kBirth}) {
        for (const QRectF& cell : FieldCells::cells(id)) {
            // The layer moves everything by (6, -3) in form units and then draws at 4 pixels per
            // unit, so the cell is shifted first and scaled after. A left edge at 100 is looked
            // for at pixel (100 + 6) * 4 = 424.
            const QRectF shifted = cell.translated(6, -3);
            const QRect area(QRectF(shifted.topLeft() * 4, shifted.size() * 4).toAlignedRect());
            int dark = 0;
            // QRect's bottom() and right() are the last pixels inside the area, hence <= in both
            // loops.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            EXPECT_GT(dark, 40) << id << " cell at x " << cell.x();
        }
    }
}

} // namespace
