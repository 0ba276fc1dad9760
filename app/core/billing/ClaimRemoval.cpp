/*
 * Words the warning shown before a claim is deleted, and deletes a claim or a patient together
 * with the postings. Both removals take the postings out first and keep them in a local array, so
 * that they can be appended again if the second step fails. If the postings cannot be removed, the
 * claim or patient is not touched.
 */
#include "billing/ClaimRemoval.h"

#include "billing/ClaimStatusRule.h"
#include "common/JsonText.h"
#include "store/Database.h"

#include <set>

namespace {

std::string counted(int n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

// Counts the claim's postings by kind and builds the sentence from the kinds that occur. A claim
// with two write-offs that was not sent gives "This claim has 2 adjustments posted. Deleting it
// deletes its postings too."
std::string ClaimRemoval::holdings(const Json& claim, const Json& postings)
{
    const std::string id = JsonText::member_string(claim, "id");
    int payments = 0, adjustments = 0, denials = 0, provider = 0;
    if (postings.is_array())
        for (const Json& p : postings) {
            if (JsonText::member_string(p, "claim_id") != id)
                continue;
            const std::string type = JsonText::member_string(p, "type");
            // Payments by payer and patient are counted together, and a posting with an unknown or
            // missing type falls under "other postings".
            if (type == "payment" || type == "patient_payment")
                ++payments;
            else if (type == "denial")
                ++denials;
            else if (type == "adjustment" || type == "write_off")
                ++adjustments;
            else
                ++provider;
        }
    std::string held;
    const auto add = [&held](const std::string& part) { held += (held.empty() ? "" : " and ") + part; };
    if (payments)
        add(counted(payments, "payment", "payments"));
    if (adjustments)
        add(counted(adjustments, "adjustment", "adjustments"));
    if (denials)
        add(counted(denials, "denial", "denials"));
    if (provider)
        add(counted(provider, "other posting", "other postings"));
    const std::string status = JsonText::member_string(claim, "status");
    // A status set by money implies that the claim was sent, even though it no longer reads
    // "Submitted".
    const bool sent = status == "Submitted" || ClaimStatusRule::is_money_status(status);
    if (!sent && held.empty())
        return {};
    std::string text = "This claim";
    if (sent)
        text += " was submitted";
    if (!held.empty())
        text += std::string(sent ? " and" : "") + " has " + held + " posted";
    text += ".";
    if (!held.empty())
        text += " Deleting it deletes its postings too.";
    return text;
}

WriteResult ClaimRemoval::remove(Database& database, const std::string& claim_id)
{
    Json removed = Json::array();
    if (WriteResult gone = database.remove_postings_of(claim_id, &removed); !gone)
        return gone;
    WriteResult deleted = database.delete_record(claim_id);
    // The removed postings are moved back in only when there were some; the caller gets the result
    // of the delete.
    if (!deleted && !removed.empty())
        database.append_postings(std::move(removed));
    return deleted;
}

WriteResult ClaimRemoval::remove_patient(Database& database, const std::string& patient_id)
{
    std::set<std::string> claims;
    // The ids are collected before anything is deleted, since they are needed to find the
    // postings; one call then removes the postings of all these claims.
    for (const Json& claim : database.get_records(patient_id))
        claims.insert(JsonText::member_string(claim, "id"));
    Json removed = Json::array();
    if (WriteResult gone = database.remove_postings_of(claims, &removed); !gone)
        return gone;
    WriteResult deleted = database.delete_template(patient_id);
    if (!deleted && !removed.empty())
        database.append_postings(std::move(removed));
    return deleted;
}
