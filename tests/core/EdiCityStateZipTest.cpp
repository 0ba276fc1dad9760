/*
 * Splits last address lines with CityStateZip::parse and checks the city, state and ZIP, then
 * checks that EdiClaimTranslator::sender_settings hands on the same three parts. City and state
 * are expected in capitals and the ZIP as digits only, so 62702-1234 becomes 627021234.
 */
#include "x12/CityStateZip.h"
#include "x12/EdiClaimTranslator.h"

#include <gtest/gtest.h>

// A last address line read whatever its punctuation; a state written in full becomes its code.
TEST(EdiCityStateZip, LastAddressLineIsReadWhateverItsPunctuation)
{
    struct Case {
        const char* line;
        const char* city;
        const char* state;
        const char* zip;
    };
    // A part the line lacks comes back empty, and a lone word is taken as the city. In "New York,
    // New York 10001" only the second New York is the state.
    const Case cases[] = {
        {"SPRINGFIELD IL 62702 1234", "SPRINGFIELD", "IL", "627021234"},
        {"SPRINGFIELD, IL. 62702-1234", "SPRINGFIELD", "IL", "627021234"},
        {"Springfield, IL 62702-1234", "SPRINGFIELD", "IL", "627021234"},
        {"SPRINGFIELD ILLINOIS 62702-1234", "SPRINGFIELD", "IL", "627021234"},
        {"New York, New York 10001", "NEW YORK", "NY", "10001"},
        {"Washington, District of Columbia 20001-0001", "WASHINGTON", "DC", "200010001"},
        {"SAINT PAUL MN", "SAINT PAUL", "MN", ""},
        {"SPRINGFIELD", "SPRINGFIELD", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const CityStateZip place = CityStateZip::parse(c.line);
        EXPECT_EQ(place.city, c.city) << c.line;
        EXPECT_EQ(place.state, c.state) << c.line;
        EXPECT_EQ(place.zip, c.zip) << c.line;
    }
    EXPECT_EQ(CityStateZip::state_code("il"), "IL");
    EXPECT_EQ(CityStateZip::state_code("Illinois"), "IL");
    // Text that names no state gives an empty code instead of being passed through.
    EXPECT_EQ(CityStateZip::state_code("XX"), "");
    EXPECT_EQ(CityStateZip::state_code("Gotham"), "");
}

TEST(EdiCityStateZip, BoxThirtyThreeReachesTheWriterApart)
{
    for (const char* line : {"SPRINGFIELD IL 62702 1234", "SPRINGFIELD, IL. 62702-1234", "Springfield, IL 62702-1234"}) {
        const Json form{{"page1_0_33_billing_provider_info_line3", line}};
        // The identities are empty here, so the address can come only from the form.
        const Json settings = EdiClaimTranslator::sender_settings(Json::object(), form);
        EXPECT_EQ(settings["city"], "SPRINGFIELD") << line;
        EXPECT_EQ(settings["state"], "IL") << line;
        EXPECT_EQ(settings["zip"], "627021234") << line;
    }
}
