#include "records/PatientDisplayName.h"
#include "x12/EdiBatchSelection.h"

#include <gtest/gtest.h>

TEST(PatientDisplayName, DropsFormPrefixesAndTrimsDotsAndSpacesOnly)
{
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"", "Untitled"},
        {"Doe, Jane A", "Doe, Jane A"},
        {"Page1[0]. Smith, John", "Smith, John"},
        {"page 2: Roe", "Roe"},
        {"PAGE3__Lee", "Lee"},
        {"Page 1 Page 2. Kim", "Kim"},
        {"Unit .5 Room.12", "Unit 5 Room12"},
        {" ..Doe, J.. ", "Doe, J"},
        {"Page1[0].", "Untitled"},
        {"Pageant, Amy", "Pageant, Amy"},
        {"\tDoe, Tab", "\tDoe, Tab"}, // only dots and spaces are trimmed
        {"Doe \t", "Doe \t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatientDisplayName::clean(QString::fromUtf8(c.name)).toStdString(), c.shown) << c.name;
}

TEST(PatientDisplayName, TheBatchOrdersPatientsAsTheBrowserShowsThem)
{
    // A tab sorts before letters in the browser; the batch must agree, or "--all" and the
    // browser list the same patients in different orders.
    const Json patients = Json::array({Json{{"id", "template_a"}, {"name", "Adams, Amy"}},
                                       Json{{"id", "template_t"}, {"name", "\tZed, Tab"}}});
    const Json records = Json::array({Json{{"id", "record_a"}, {"templateId", "template_a"}},
                                      Json{{"id", "record_t"}, {"templateId", "template_t"}}});
    const Json batch = EdiBatchSelection::claims_for_batch(patients, records);
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[0]["id"], "record_t");
    EXPECT_EQ(batch[1]["id"], "record_a");
}
