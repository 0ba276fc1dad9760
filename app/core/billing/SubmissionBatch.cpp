/*
 * Converts a submission batch to JSON and back. The two directions share nothing but the member
 * names, so a name changed in one must be changed in the other. Reading is lenient: a missing
 * member or one of the wrong type becomes empty text, zero or an empty list, and no error is
 * reported.
 */
#include "billing/SubmissionBatch.h"

namespace {

std::string text_of(const Json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

Json SubmissionBatch::to_json() const
{
    Json claims_json = Json::array();
    for (const SubmittedClaim& claim : claims) {
        Json lines = Json::array();
        for (const std::string& control : claim.line_controls)
            lines.push_back(control);
        claims_json.push_back(Json{{"id", claim.id},
                                   {"clm01", claim.claim_number},
                                   {"charge", claim.charge.format_plain()},
                                   {"line_controls", std::move(lines)}});
    }
    // The total is worked out from the claims at each write; from_json() does not read it back.
    return Json{{"batch", number},   {"created_at", created_at}, {"file", file},       {"sender_id", sender_id},
                {"receiver_id", receiver_id}, {"isa13", isa13}, {"gs06", gs06},         {"st02", st02},
                {"bht03", bht03},    {"claims", std::move(claims_json)}, {"total", total().format_plain()}};
}

SubmissionBatch SubmissionBatch::from_json(const Json& value)
{
    SubmissionBatch batch;
    if (!value.is_object())
        return batch;
    const auto number = value.find("batch");
    // Only a JSON integer is accepted: "7" as text or 7.0 gives batch number 0.
    batch.number = number != value.end() && number->is_number_integer() ? number->get<int>() : 0;
    batch.created_at = text_of(value, "created_at");
    batch.file = text_of(value, "file");
    batch.sender_id = text_of(value, "sender_id");
    batch.receiver_id = text_of(value, "receiver_id");
    batch.isa13 = text_of(value, "isa13");
    batch.gs06 = text_of(value, "gs06");
    batch.st02 = text_of(value, "st02");
    batch.bht03 = text_of(value, "bht03");
    const auto claims = value.find("claims");
    if (claims != value.end() && claims->is_array()) {
        batch.claims.reserve(claims->size());
        // An entry with unusable members still yields a claim with empty fields, so the number and
        // order of the claims stay as stored.
        for (const Json& c : *claims) {
            SubmittedClaim claim;
            claim.id = text_of(c, "id");
            claim.claim_number = text_of(c, "clm01");
            // A missing or unreadable charge becomes zero, which cannot be told apart from a
            // stored zero.
            claim.charge = Money::parse(text_of(c, "charge")).value_or(Money());
            const auto lines = c.find("line_controls");
            // Entries that are not text are dropped and later ones move up: "A", 5, "B" is read as
            // "A", "B".
            if (lines != c.end() && lines->is_array())
                for (const Json& l : *lines)
                    if (l.is_string())
                        claim.line_controls.push_back(l.get<std::string>());
            batch.claims.push_back(std::move(claim));
        }
    }
    return batch;
}
