/*
 * Checks how claims and postings, both passed as JSON, turn into billed amounts, open balances by
 * age, average days to first payment and filtered posting lists. The small builders make claims
 * whose age is counted back from one fixed moment, which is also handed to the reader, so results
 * do not depend on the day of the run. Amounts are checked in whole cents where they are parsed
 * and in dollars where they are reported. Many cases sit right on a limit or hold unreadable
 * input, which has to be left out without disturbing the rest.
 */
#include "billing/PostingsReader.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>

namespace {

// Ages, and the dates that the tests write out in full, are measured against this moment; changing
// it shifts claims between buckets and breaks the literal dates below.
const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// With the default time the result lies a whole number of days before kNow: days_ago(30) is
// "2026-05-02T12:00:00". A negative count gives a date in the future.
std::string days_ago(int days, const char* time = "T12:00:00")
{
    return kNow.date().addDays(-days).toString(Qt::ISODate).toStdString() + time;
}

Json claim(const char* id, const std::string& created, Json data)
{
    return Json{{"id", id}, {"templateId", "template_1"}, {"data", std::move(data)}, {"createdAt", created}};
}

Json billed(const char* id, int age_days, const char* total)
{
    return claim(id, days_ago(age_days), {{"box28_total_charge", total}});
}

Json bucket(int count, double amount)
{
    return Json{{"count", count}, {"amount", amount}};
}

} // namespace

// An empty optional means unreadable, which differs from zero cents. "nan" and "inf" are listed
// because common number parsers accept them, yet neither is an amount.
TEST(PostingsReader, ReadsMoneyAfterDroppingDollarSignsAndCommas)
{
    const struct {
        const char* text;
        std::optional<long long> cents;
    } cases[] = {
        {"$1,250.00", 125000}, {"150", 15000}, {" 99.99 ", 9999}, {"0.1", 10},
        {"-20.00", -2000},     {"abc", {}},    {"", {}},          {"nan", {}}, {"inf", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostingsReader::money_cents(c.text), c.cents) << c.text;
}

TEST(PostingsReader, BilledAmountIsBox28ElseTheLineCharges)
{
    EXPECT_EQ(PostingsReader::billed_cents(billed("a", 1, "$1,250.00")), 125000);
    EXPECT_EQ(PostingsReader::billed_cents(claim("b", days_ago(1),
                                                 {{"box28_total_charge", ""},
                                                  {"box24f_1_charges", "100.10"},
                                                  {"box24f_2_charges", "$1,000"},
                                                  {"box24f_3_charges", "n/a"},
                                                  {"box24f_6_charges", "0.20"},
                                                  {"box24f_7_charges", "500"}})),
              110030);
    // With an unreadable total and no lines, or no data at all, the billed amount is 0 rather than
    // an error.
    EXPECT_EQ(PostingsReader::billed_cents(billed("c", 1, "free")), 0);
    EXPECT_EQ(PostingsReader::billed_cents(Json{{"id", "d"}}), 0);
}

// Here dollars and cents sit in separate fields, so "225" and "50" have to join to 22550. With the
// total erased, the lines give the same sum: 15000 + 7550.
TEST(PostingsReader, BilledAmountOfAClaimSavedFromTheForm)
{
    const Json saved = claim("form", days_ago(1),
                             {{"page1_0_24f_1_charges_dollars", "150"}, {"page1_0_24f_1_charges_cents", "00"},
                              {"page1_0_24f_2_charges_dollars", "75"}, {"page1_0_24f_2_charges_cents", "50"},
                              {"page1_0_28_total_charges_dollars", "225"}, {"page1_0_28_total_charges_cents", "50"}});
    EXPECT_EQ(PostingsReader::billed_cents(saved), 22550);
    Json lines_only = saved;
    lines_only["data"].erase("page1_0_28_total_charges_dollars");
    lines_only["data"].erase("page1_0_28_total_charges_cents");
    EXPECT_EQ(PostingsReader::billed_cents(lines_only), 22550);
}

TEST(PostingsReader, SavedClaimsOfBothIdSchemesAreBilledAndAged)
{
    Json claims = Json::array();
    for (const char* name : {"claim_form_saved.json", "claim_catalogue_saved.json"}) {
        QFile file(QStringLiteral(VERADESK_FIXTURES "/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        // The file name doubles as the claim id, which lets the posting below refer to one of the
        // two. Created 45 days ago, the claims would fall into 31-60 if their date of service were
        // ignored.
        claims.push_back(claim(name, days_ago(45), Json::parse(file.readAll().toStdString())));
        EXPECT_EQ(PostingsReader::billed_cents(claims.back()), 20825) << name;
    }
    const Json postings = {{{"claim_id", "claim_form_saved.json"}, {"type", "payment"}, {"amount", 8.25}}};
    // Aged by their date of service (03/07/26, 86 days before now), not by their creation.
    EXPECT_EQ(PostingsReader(claims, postings, kNow).get_ar_aging_data()["61-90"], bucket(2, 408.25));
}

TEST(PostingsReader, WithoutPostingsEveryBilledClaimIsOpenAndAgedByDays)
{
    // The ages come in pairs around each limit: 30 and 31, 60 and 61, 90 and 91, 120 and 121. A
    // claim dated in the future counts as current, while a zero amount, a missing date and an
    // unreadable date keep a claim out of the buckets.
    const Json claims = {
        billed("future", -3, "10"),  billed("30", 30, "100.00"), billed("31", 31, "200"),
        billed("60", 60, "1"),       billed("61", 61, "2"),      billed("90", 90, "3"),
        billed("91", 91, "4"),       billed("120", 120, "5"),    billed("121", 121, "$1,250.00"),
        billed("zero", 5, "0.00"),   claim("undated", "", {{"box28_total_charge", "50"}}),
        claim("garbled", "someday", {{"box28_total_charge", "50"}}),
    };
    // A claim 30 days and a few hours old is still 30 whole days old.
    Json late_in_day = billed("30_and_hours", 30, "0.01");
    // This is 30 days and 11 hours before kNow, so rounding the age up would move the claim into
    // 31-60.
    late_in_day["createdAt"] = days_ago(30, "T01:00:00");

    Json all = claims;
    all.push_back(late_in_day);
    const Json aging = PostingsReader(all, Json::array(), kNow).get_ar_aging_data();
    // Comparing the dumped text is stricter than comparing values: 5.0 may not become 5, and
    // 110.01 may not carry a floating-point remainder.
    EXPECT_EQ(aging.dump(), Json({{"current", bucket(3, 110.01)},
                                  {"31-60", bucket(2, 201.0)},
                                  {"61-90", bucket(2, 5.0)},
                                  {"91-120", bucket(2, 9.0)},
                                  {"over_120", bucket(1, 1250.0)}})
                                .dump());
    // Null postings are accepted like an empty list, and with no payments the average is 0.0
    // instead of a division by zero.
    EXPECT_EQ(PostingsReader(all, Json(), kNow).get_days_in_ar(), 0.0);
}

TEST(PostingsReader, PaymentsAndAdjustmentsCloseClaims)
{
    const Json claims = {
        billed("paid", 10, "100.00"),     billed("paid_and_adjusted", 10, "100.00"),
        billed("overpaid", 10, "100.00"), billed("partly", 45, "100.00"),
        billed("denied", 10, "80.00"),    billed("adjusted", 10, "100.00"),
    };
    // Payments and contractual adjustments reduce a claim together (70 + 30 closes it), and a null
    // adjustment counts as nothing. Denials and collections leave the balance alone, so "denied"
    // stays open at 80. The last posting names no claim and must not affect one.
    const Json postings = {
        {{"claim_id", "paid"}, {"type", "payment"}, {"amount", 100.0}},
        {{"claim_id", "paid_and_adjusted"}, {"type", "payment"}, {"amount", 70}, {"contractual_adj", 30}},
        {{"claim_id", "overpaid"}, {"type", "payment"}, {"amount", 120.5}},
        {{"claim_id", "partly"}, {"type", "payment"}, {"amount", 0.1}},
        {{"claim_id", "partly"}, {"type", "payment"}, {"amount", 0.2}, {"contractual_adj", nullptr}},
        {{"claim_id", "denied"}, {"type", "denial"}, {"amount", 80}},
        {{"claim_id", "denied"}, {"type", "collection"}, {"amount", 80}},
        {{"claim_id", "adjusted"}, {"type", "adjustment"}, {"amount", "$100.00"}},
        {{"type", "payment"}, {"amount", 1000}},
    };
    const Json aging = PostingsReader(claims, postings, kNow).get_ar_aging_data();
    EXPECT_EQ(aging["current"], bucket(1, 80.0));
    // Two payments of 10 and 20 cents leave 99.70 of 100.00. The overpaid claim's extra 20.50 is
    // not set against other balances, as the 80.0 above shows.
    EXPECT_EQ(aging["31-60"], bucket(1, 99.7));
    EXPECT_EQ(aging["over_120"], bucket(0, 0.0));
}

// The earliest payment counts, not the first one listed, and only whole days are kept. A payment
// dated before its claim, a claim without a date, an empty payment date and an adjustment are all
// left out, while a same-day payment counts as 0 days. That gives (10 + 29 + 0) / 3 = 13.
TEST(PostingsReader, DaysInArAveragesTheFirstPaymentOfEachClaim)
{
    const Json claims = {
        claim("a", "2026-05-01T09:00:00", {}),
        claim("b", "2026-05-01T09:00:00", {}),
        claim("paid_early", "2026-05-10T09:00:00", {}),
        claim("same_day", "2026-05-20T09:00:00", {}),
        claim("undated", "", {}),
    };
    const Json postings = {
        {{"claim_id", "a"}, {"type", "payment"}, {"date", "2026-05-21"}},
        {{"claim_id", "a"}, {"type", "payment"}, {"date", "2026-05-11T10:00:00"}}, // earliest: 10 days
        {{"claim_id", "b"}, {"type", "adjustment"}, {"date", "2026-05-02"}},
        {{"claim_id", "b"}, {"type", "payment"}, {"date", "2026-05-31T08:00:00Z"}}, // 29 days 23 h
        {{"claim_id", "paid_early"}, {"type", "payment"}, {"date", "2026-05-09"}},
        {{"claim_id", "same_day"}, {"type", "payment"}, {"date", "2026-05-20T17:00:00"}},
        {{"claim_id", "undated"}, {"type", "payment"}, {"date", "2026-05-20"}},
        {{"claim_id", "a"}, {"type", "payment"}, {"date", ""}},
    };
    EXPECT_DOUBLE_EQ(PostingsReader(claims, postings, kNow).get_days_in_ar(), (10 + 29 + 0) / 3.0);
}

// The type has to match exactly, so "Payment" is not "payment", and an empty type means no filter.
// Once a number of days is given, postings without a date, older than the limit or with a date
// such as 05/30/2026 drop out.
TEST(PostingsReader, PostingsFilterByExactTypeAndRecentDate)
{
    const Json postings = {
        {{"claim_id", "a"}, {"type", "payment"}, {"date", days_ago(10)}},
        {{"claim_id", "b"}, {"type", "Payment"}, {"date", days_ago(10)}},
        {{"claim_id", "c"}, {"type", "payment"}},
        {{"claim_id", "d"}, {"type", "payment"}, {"date", days_ago(91)}},
        {{"claim_id", "e"}, {"type", "denial"}, {"date", days_ago(1) + "Z"}},
        {{"claim_id", "f"}, {"type", "payment"}, {"date", "05/30/2026"}},
    };
    // Joining the ids into one string checks the selection and its order in a single comparison.
    const auto claim_ids = [](const Json& list) {
        std::string out;
        for (const Json& p : list)
            out += p["claim_id"].get<std::string>();
        return out;
    };
    const PostingsReader reader(Json::array(), postings, kNow);
    EXPECT_EQ(claim_ids(reader.get_all_postings()), "abcdef");
    EXPECT_EQ(claim_ids(reader.get_all_postings("payment")), "acdf");
    EXPECT_EQ(claim_ids(reader.get_all_postings("payment", 90)), "a");
    EXPECT_EQ(claim_ids(reader.get_all_postings("", 90)), "abe");
}

// Amounts no practice has (a damaged or hostile file) count as unreadable, before any
// conversion to cents could overflow.
TEST(PostingsReader, AmountsOutOfRangeCountAsUnreadable)
{
    const Json claims = {billed("claim", 10, "100.00")};
    for (const Json& amount : {Json(1e308), Json(-1e308), Json(1e20), Json("1e308"), Json("$99,999,999,999,999.00"),
                               Json(18446744073709551615ull)}) {
        // The same amount goes into both fields, so the claim stays open at its full 100.00 only
        // if payment and adjustment are both ignored. The list covers numbers and strings, both
        // signs, and an integer too large for a signed 64-bit value.
        const Json postings = {{{"claim_id", "claim"}, {"type", "payment"}, {"amount", amount}, {"contractual_adj", amount}}};
        const Json aging = PostingsReader(claims, postings, kNow).get_ar_aging_data();
        EXPECT_EQ(aging["current"], bucket(1, 100.0)) << amount.dump();
    }
    EXPECT_EQ(PostingsReader::money_cents("1e308"), std::nullopt);
    EXPECT_EQ(PostingsReader::money_cents("$1,250.00"), 125000);
}
