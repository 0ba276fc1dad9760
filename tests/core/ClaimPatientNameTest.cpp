#include "records/ClaimPatientName.h"

#include <gtest/gtest.h>

TEST(ClaimPatientName, ReadsBox2UnderEveryKeyTheFieldTableBindsToIt)
{
    const struct {
        Json data;
        const char* name;
    } cases[] = {
        {{{"page1_0_2_patient_s_name_last_first_middle_initial", " DOE, JANE "}}, "DOE, JANE"},
        {{{"_2_patient_s_name", "ROE, RAY"}}, "ROE, RAY"},
        {{{"_2_patient_name", "LEE, AL"}}, "LEE, AL"},
        {{{"box_2_patient_name", "KIM, SO"}}, "KIM, SO"},
        {{{"page1_0__2_patient_s_name", "OLD, ONE"}}, "OLD, ONE"},
        {{{"_2_patient_s_name_last_first_middle_initial", "OLD, TWO"}}, "OLD, TWO"},
        // The form's own id wins over a catalogue id left in the same map.
        {{{"_2_patient_s_name", "STALE"}, {"page1_0_2_patient_s_name_last_first_middle_initial", "FRESH"}}, "FRESH"},
        // Blank values are passed over, then keys that merely name a patient's name.
        {{{"_2_patient_s_name", "  "}, {"my_patient_name", "ANY, KEY"}}, "ANY, KEY"},
        {{{"page1_0_3_patients_birth_date_mm_dd_ccyy", "01 02 1990"}}, ""},
        {Json::array(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaimPatientName::from_form_data(c.data).toStdString(), c.name) << c.data.dump();
}
