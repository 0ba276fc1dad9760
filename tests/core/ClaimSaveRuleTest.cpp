/*
 * Checks the rules that turn form data into the record a save writes: which name it gets, which
 * patient it is filed under and which members change. The calls under test take the open claim,
 * the patient, the data and the taken names as arguments and return JSON or text, so no store is
 * needed. The tests build the inputs with patient() and claim(), and those that expect a new
 * record compare it through expect_written().
 */
#include "records/ClaimSaveRule.h"

#include <gtest/gtest.h>

namespace {

const Json kData = {{"page1_0_5_patients_city", "Miami"}};
// The gaps matter: "Visit" and "Visit (1)" are both taken, so the next free name is "Visit (2)",
// while "New Claim" leads to "New Claim (1)".
const QSet<QString> kTaken = {"Doe, John", "Visit", "Visit (1)", "New Claim"};

Json patient(const char* id, const char* name)
{
    return {{"id", id}, {"name", name}};
}

// Starts from a record with an id and old data but no name or patient, then lets the given members
// replace or extend it. The old data shows up in a comparison if a rule fails to put kData in its
// place.
Json claim(const Json& members)
{
    Json record = {{"id", "c1"}, {"data", {{"old", "1"}}}};
    for (auto it = members.begin(); it != members.end(); ++it)
        record[it.key()] = it.value();
    return record;
}

// The record a save writes, reduced to what the rule decides.
void expect_written(const Json& record, const char* name, const char* patient_id, const std::string& label)
{
    // The "?" default makes a missing member fail as a mismatch instead of throwing.
    EXPECT_EQ(record.value("name", "?"), name) << label;
    EXPECT_EQ(record.value("templateId", "?"), patient_id) << label;
    EXPECT_EQ(record["data"], kData) << label;
    EXPECT_FALSE(record.contains("id")) << label; // the store gives the new record its id
}

} // namespace

// "Save as New Record": Box 2 names the claim; without it the open claim, else the patient.
// A taken name gets the first free counter; the claim is always filed under the open patient.
TEST(ClaimSaveRule, NewClaimIsNamedAfterBox2ThenTheOpenClaimThenThePatient)
{
    // An open claim blocks the fall back to the patient even when it has no name: with patient
    // "Poe" the result is "New Claim (1)". A null open claim means none is open, and only then is
    // the patient's name used. A numeric name is turned into text, 42 becoming "42".
    const struct {
        const char* label;
        const char* box2;
        Json open_claim;
        Json patient;
        const char* name;
    } cases[] = {
        {"Box 2, free", "Roe, Jane", nullptr, patient("p1", "Doe, John"), "Roe, Jane"},
        {"Box 2, taken", "Doe, John", nullptr, patient("p1", "Doe, John"), "Doe, John (1)"},
        {"Box 2 before the open claim", "Roe, Jane", claim({{"name", "Visit"}}), patient("p1", "Doe"), "Roe, Jane"},
        {"no Box 2: the open claim", "", claim({{"name", "Visit"}}), patient("p1", "Doe"), "Visit (2)"},
        {"no Box 2, unnamed open claim: never the patient", "", claim({}), patient("p1", "Poe"), "New Claim (1)"},
        {"no Box 2, no claim open: the patient", "", nullptr, patient("p1", "Poe, Ed"), "Poe, Ed"},
        {"no Box 2, no claim, unnamed patient", "", nullptr, patient("p1", ""), "New Claim (1)"},
        {"a number for a name", "", claim({{"name", 42}}), patient("p1", "Doe"), "42"},
    };
    for (const auto& c : cases)
        expect_written(ClaimSaveRule::new_claim(QString::fromUtf8(c.box2), c.open_claim, c.patient, kData, kTaken),
                       c.name, "p1", c.label);
}

TEST(ClaimSaveRule, UpdateWithNoClaimOpenCountsThePatientsClaims)
{
    // The first argument is how many claims the patient already has, and the name uses that count
    // plus one.
    expect_written(ClaimSaveRule::numbered_claim(0, "p1", kData), "Claim 1", "p1", "first claim");
    expect_written(ClaimSaveRule::numbered_claim(3, "p1", kData), "Claim 4", "p1", "after three");
}

// An update writes the data, and moves the claim only when it was filed under another patient
// (its patient was deleted and recreated while it was open).
TEST(ClaimSaveRule, UpdateMovesAClaimOnlyWhenItsPatientChanged)
{
    // The current patient is read from "templateId" or from the older "template_id", but a change
    // is written under "templateId" only. A claim filed under no patient is not given one by an
    // update.
    const struct {
        const char* label;
        Json open_claim;
        Json changes;
    } cases[] = {
        {"same patient", claim({{"templateId", "p1"}}), {{"data", kData}}},
        {"patient recreated", claim({{"templateId", "p0"}}), {{"data", kData}, {"templateId", "p1"}}},
        {"older key, patient recreated", claim({{"template_id", "p0"}}), {{"data", kData}, {"templateId", "p1"}}},
        {"older key, same patient", claim({{"template_id", "p1"}}), {{"data", kData}}},
        {"filed under no patient", claim({}), {{"data", kData}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaimSaveRule::update_changes(c.open_claim, "p1", kData), c.changes) << c.label;
}

TEST(ClaimSaveRule, TheUpdatedClaimTakesTheStoresPatient)
{
    // The patient is picked in this order: the store's answer, then the open claim, then the open
    // patient. With p0 on the claim, nothing in the answer and p1 open, p0 stays. If all three are
    // blank the member is left out, not written as an empty string.
    const struct {
        const char* label;
        Json open_claim;
        Json stored;
        const char* patient_id;
        Json filed_under; // null: no templateId member
    } cases[] = {
        {"the store's answer", claim({{"templateId", "p0"}}), claim({{"templateId", "p1"}}), "p1", "p1"},
        {"filed nowhere: the open patient", claim({}), claim({}), "p1", "p1"},
        {"filed nowhere, blank form", claim({}), claim({}), "", nullptr},
        {"kept when the answer has none", claim({{"templateId", "p0"}}), claim({}), "p1", "p0"},
    };
    for (const auto& c : cases) {
        const Json after = ClaimSaveRule::after_update(c.open_claim, kData, c.stored, c.patient_id);
        EXPECT_EQ(after["data"], kData) << c.label;
        EXPECT_EQ(after["id"], "c1") << c.label;
        // The member is tested first because reading an absent key from a const Json is undefined;
        // a null stands for its absence.
        EXPECT_EQ(after.contains("templateId") ? after["templateId"] : Json(), c.filed_under) << c.label;
    }
}

// The open claim is gone from the store: the work is kept as a new claim, never under a name
// another claim carries.
TEST(ClaimSaveRule, AMissingClaimIsKeptAsANewClaim)
{
    // The open patient wins over the one the claim was filed under, and p0 is used only when the
    // open patient's id is empty. The claim's own name goes through the taken names too, so
    // "Visit" becomes "Visit (2)".
    const struct {
        const char* label;
        Json open_claim;
        const char* patient_id;
        const char* name;
        const char* filed_under;
    } cases[] = {
        {"named after the open claim", claim({{"name", "Checkup"}, {"templateId", "p1"}}), "p1", "Checkup", "p1"},
        {"its name taken since", claim({{"name", "Visit"}, {"templateId", "p1"}}), "p1", "Visit (2)", "p1"},
        {"unnamed", claim({{"templateId", "p1"}}), "p1", "New Claim (1)", "p1"},
        {"under the open patient", claim({{"name", "Checkup"}, {"templateId", "p0"}}), "p1", "Checkup", "p1"},
        {"no patient open: where it was filed", claim({{"name", "Checkup"}, {"templateId", "p0"}}), "", "Checkup",
         "p0"},
    };
    for (const auto& c : cases)
        expect_written(ClaimSaveRule::replacement_for_missing(c.open_claim, c.patient_id, kData, kTaken), c.name,
                       c.filed_under, c.label);
}

TEST(ClaimSaveRule, TemplateNameOffersTheOpenClaimThenThePatient)
{
    // The prefix is added without looking for an existing one, so a claim already called "Template
    // - Visit" gets it twice. An unnamed open claim offers "Template", not the patient's name.
    const struct {
        Json open_claim;
        Json patient;
        const char* offered;
    } cases[] = {
        {claim({{"name", "Visit"}}), patient("p1", "Doe"), "Template - Visit"},
        {claim({{"name", "Template - Visit"}}), patient("p1", "Doe"), "Template - Template - Visit"},
        {claim({}), patient("p1", "Doe"), "Template - Template"},
        {nullptr, patient("p1", "Doe, John"), "Template - Doe, John"},
        {nullptr, nullptr, "Template - Template"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaimSaveRule::suggested_template_name(c.open_claim, c.patient).toStdString(), c.offered)
            << c.offered;

    // The chosen name is stored as given, with no prefix added and no set of taken names to count
    // against.
    const Json record = ClaimSaveRule::template_claim("Template - Visit", "p1", kData);
    expect_written(record, "Template - Visit", "p1", "template");
    EXPECT_EQ(record["is_template"], Json(true));
}

TEST(ClaimSaveRule, TakenNamesComeFromEveryStoredClaim)
{
    // A numeric name is collected as text, 7 becoming "7", and a claim without a name contributes
    // an empty string.
    const Json claims = Json::array({claim({{"name", "Visit"}}), claim({{"name", 7}}), claim({})});
    EXPECT_EQ(ClaimSaveRule::names_of(claims), QSet<QString>({"Visit", "7", ""}));
    // A null in place of the claim list gives an empty set.
    EXPECT_TRUE(ClaimSaveRule::names_of(Json()).isEmpty());
}
