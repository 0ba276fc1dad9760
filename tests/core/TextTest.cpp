#include "common/Text.h"

#include <QString>

#include <gtest/gtest.h>

// ASCII text takes a shorter way than other text: both must give what the Unicode rules give.
TEST(Text, CaseAndTrimFollowTheUnicodeRulesForAnyText)
{
    const char* const cases[] = {
        "", " ", "\t\n\v\f\r ", "e11.9", "  O'Brien <Jr>  ", "MiXeD 123 @[`{", "\x7f", "a\tb",
        "Müller", "ÇELİK ıi", " straße ", "\xc2\xa0padded\xc2\xa0", "日本 ", "\u00e9\u0301", "x\u2003",
    };
    for (const char* text : cases) {
        const QString unicode = QString::fromUtf8(text);
        EXPECT_EQ(text::upper(text), unicode.toUpper().toStdString()) << text;
        EXPECT_EQ(text::lower(text), unicode.toLower().toStdString()) << text;
        EXPECT_EQ(text::trimmed(text), unicode.trimmed().toStdString()) << text;
    }
}
