/*
 * Checks which words count as a credential, a title or a suffix, then that the name splitter used
 * for writing an 837P and the claim field reader for Box 17 give the same last and first name for
 * one typed provider.
 */
#include "form/ClaimFieldReader.h"
#include "claim/ProviderCredentials.h"
#include "x12/EDI837PGenerator.h"

#include <gtest/gtest.h>

TEST(ProviderCredentials, WordsAreComparedWithoutCaseDotsOrCommas)
{
    for (const char* word : {"MD", "m.d.", "MD,", "PA-C", "LCSW", "FACP", "psyd"})
        EXPECT_TRUE(ProviderCredentials::is_credential(word)) << word;
    // DR and JR must be refused here because they belong to the title and suffix checks below; an
    // empty word must not match either.
    for (const char* word : {"DR", "Dr.", "JR", "III", "SMITH", "M", ""})
        EXPECT_FALSE(ProviderCredentials::is_credential(word)) << word;
    EXPECT_TRUE(ProviderCredentials::is_title("Dr."));
    EXPECT_TRUE(ProviderCredentials::is_suffix("Jr."));
    EXPECT_FALSE(ProviderCredentials::is_suffix("MD"));
}

TEST(ProviderCredentials, TheWriterAndTheFieldReaderSplitAProviderAlike)
{
    // In "DR JOHN A SMITH MD" the title, the middle initial and the credential must all stay out
    // of both names, leaving SMITH and JOHN.
    const struct {
        const char* name;
        const char* last;
        const char* first;
    } cases[] = {
        {"JOHN SMITH PA-C", "SMITH", "JOHN"},
        {"JOHN SMITH M.D.", "SMITH", "JOHN"},
        {"JANE DOE DPM FACS", "DOE", "JANE"},
        {"DR JOHN A SMITH MD", "SMITH", "JOHN"},
    };
    for (const auto& c : cases) {
        const auto written = EDI837PGenerator::split_provider_name(c.name, "PROVIDER");
        EXPECT_EQ(written.last, c.last) << c.name;
        EXPECT_EQ(written.first, c.first) << c.name;
        const Json data = {{"page1_0_17_name_of_referring_provider_or_other_source", c.name}};
        const ClaimFieldReader reader(data);
        EXPECT_EQ(reader.value("box17_referring_provider_last_name"), c.last) << c.name;
        EXPECT_EQ(reader.value("box17_referring_provider_first_name"), c.first) << c.name;
    }
}
