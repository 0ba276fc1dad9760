/*
 * Checks that a date survives the trip into a form box and back out. CalendarDate::spaced lays the
 * date out with the blanks that belong to the given box, and ClaimFieldReader then has to read
 * that text as a full date under the reader's own key. The second test covers the opposite
 * direction, where CalendarDate::from_text takes a box's text as a date only if the year is
 * written in full.
 */
#include "form/CalendarDate.h"
#include "form/ClaimFieldReader.h"

#include <gtest/gtest.h>

// What the calendar writes into a box, the claim-field bridge reads back as the same date.
TEST(CalendarDate, EverySpacedBoxReadsBackAsTheDateChosen)
{
    // The blanks differ from box to box, so the expected text is spelled out for each. The year
    // shrinks to two digits on the way in, and the reader has to restore the century: 85 comes
    // back as 1985 and 26 as 2026.
    const struct {
        const char* form_id;
        const char* reader_key;
        QDate date;
        const char* spaced;
        const char* read;
    } cases[] = {
        {"page1_0_3_patients_birth_date_mm_dd_ccyy", "box3_patient_dob", {1985, 3, 7}, "  03      07       85",
         "03/07/1985"},
        {"page1_0_9b_other_insureds_date_of_birth_mm_dd_ccyy", "box9b_other_insured_dob", {1990, 12, 1},
         "  12     01       90", "12/01/1990"},
        {"page1_0_11a_insureds_date_of_birth_mm_dd_ccyy", "box11a_insured_dob", {1970, 1, 31},
         "  01     31        70", "01/31/1970"},
        {"page1_0_15_if_patient_has_had_same_or_similar_illness_give_first_date_mm_dd_yy", "box15_other_date",
         {2026, 3, 7}, "03      07       26", "03/07/2026"},
        {"page1_0_16_dates_parient_unable_to_work_in_current_occupation_from_mm_dd_yy", "box16_unable_from",
         {2026, 3, 7}, " 03     07        26", "03/07/2026"},
        {"page1_0_18_hospitalizaion_dates_related_to_current_services_from_mm_dd_yy", "box18_hospitalization_from",
         {2026, 3, 7}, " 03     07        26", "03/07/2026"},
        {"page1_0_24a_4_dates_of_service_from_mm_dd_yy", "box24a_dos_from_4", {2026, 11, 9}, "   11     09     26",
         "11/09/2026"},
    };
    for (const auto& c : cases) {
        const QString spaced = CalendarDate::spaced(QString::fromLatin1(c.form_id), c.date);
        EXPECT_EQ(spaced.toStdString(), c.spaced) << c.form_id;
        // The claim holds this one cell, so the value read can come from nowhere else.
        const Json data = {{c.form_id, spaced.toStdString()}};
        EXPECT_EQ(ClaimFieldReader(data).value(c.reader_key), c.read) << c.form_id;
    }
}

TEST(CalendarDate, OnlyFourDigitYearsOpenTheCalendarOnADate)
{
    EXPECT_EQ(CalendarDate::from_text("03/07/2026"), QDate(2026, 3, 7));
    EXPECT_EQ(CalendarDate::from_text("03-07-2026"), QDate(2026, 3, 7));
    EXPECT_EQ(CalendarDate::from_text("03072026"), QDate(2026, 3, 7));
    // This is the layout spaced() writes for Box 3; with two year digits the century is open, so
    // the result is an invalid date.
    EXPECT_FALSE(CalendarDate::from_text("  03      07       26").isValid());
    EXPECT_FALSE(CalendarDate::from_text("02/30/2026").isValid());
}
