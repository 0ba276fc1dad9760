#include "records/ClaimNames.h"

#include <gtest/gtest.h>

TEST(ClaimNames, TheFirstFreeCounterFollowsTheStem)
{
    const QSet<QString> taken = {"Doe, Jane", "Doe, Jane (1)", "Doe, Jane (3)", "Roe (2)"};
    const struct {
        const char* base;
        const char* name;
    } cases[] = {
        {"Poe, Ed", "Poe, Ed"},             // unused: as it is
        {"Doe, Jane", "Doe, Jane (2)"},     // (1) is taken, (2) is free
        {"Doe, Jane (1)", "Doe, Jane (2)"}, // counted on from the stem, not "(1) (1)"
        {"Roe (2)", "Roe (1)"},
        {"Roe", "Roe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaimNames::next_free(QString::fromUtf8(c.base), taken).toStdString(), c.name) << c.base;
}
