/*
 * Works the queue out afresh on each call from the data passed in and stores nothing. The postings
 * are first folded into one summary per claim id, then each record is tested as rejected, denied
 * and unanswered, in that order. The first test that holds gives the row its reason, and a record
 * that meets none is left out. Dates are mostly compared as text, which gives the right order only
 * while they are written YYYY-MM-DD.
 */
#include "billing/WorkQueue.h"

#include "common/Money.h"
#include "common/TimeStamp.h"

#include <algorithm>

namespace {

// A missing member and one that is not a string both give an empty string.
std::string text_of(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Reads the first ten characters, so "2026-03-15T09:30:00" gives 15 March 2026. Shorter or
// malformed text gives an invalid date, which build() turns into age 0.
QDate date_of(const std::string& text)
{
    return text.size() >= 10 ? QDate::fromString(QString::fromStdString(text.substr(0, 10)), Qt::ISODate) : QDate();
}

// What the postings say of one claim: its latest denial and whether anything answered it since a date.
struct ClaimPostings {
    // Stays empty when no denial carried a date, and build() then does not treat the claim as
    // denied.
    std::string denial_date;
    std::string denial_code;
    std::string denial_payer;
    std::string payer_reference; // CLP07 of the latest 835 posting that carried one
    std::string last_answer_date; // latest payment or denial
    std::string last_payment_date; // latest payment of money
};

std::unordered_map<std::string, ClaimPostings> postings_by_claim(const Json& postings)
{
    std::unordered_map<std::string, ClaimPostings> by_claim;
    if (!postings.is_array())
        return by_claim;
    for (const Json& p : postings) {
        if (!p.is_object())
            continue;
        const std::string id = text_of(p, "claim_id");
        if (id.empty())
            continue;
        ClaimPostings& c = by_claim[id];
        const std::string type = text_of(p, "type");
        const std::string date = text_of(p, "date");
        const std::string reference = !text_of(p, "clp07").empty() ? text_of(p, "clp07") : text_of(p, "payer_claim_number");
        // The last reference in list order wins, whatever its date; a posting without one leaves
        // the earlier value in place.
        if (!reference.empty())
            c.payer_reference = reference;
        if (type == "denial") {
            // With equal dates the later entry in the list replaces the earlier one.
            if (date >= c.denial_date) {
                c.denial_date = date;
                c.denial_code = text_of(p, "denial_code");
                c.denial_payer = text_of(p, "source");
            }
            c.last_answer_date = std::max(c.last_answer_date, date);
        } else if (type == "payment") {
            c.last_answer_date = std::max(c.last_answer_date, date);
            const auto amount = p.find("amount");
            // A payment of zero is an answer but not money. After a denial on 2026-03-10 and a
            // zero payment on 2026-03-12, last_payment_date is still empty and the claim stays
            // denied.
            if (amount != p.end() && amount->is_number() && amount->get<double>() > 0.0)
                c.last_payment_date = std::max(c.last_payment_date, date);
        }
    }
    return by_claim;
}

} // namespace

int WorkQueue::unanswered_days(const Json& billing_settings)
{
    if (billing_settings.is_object()) {
        const auto found = billing_settings.find("unanswered_days");
        // Zero, negative and non-integer settings fall through to the default.
        if (found != billing_settings.end() && found->is_number_integer() && found->get<int>() > 0)
            return found->get<int>();
    }
    return kDefaultUnansweredDays;
}

std::vector<WorkQueue::Row> WorkQueue::build(const Json& records, const Json& postings,
                                             const std::unordered_map<std::string, ClaimAckState>& states,
                                             const std::map<std::string, WorkQueueNotes::Note>& notes,
                                             int unanswered_days, const QDate& today)
{
    std::vector<Row> rows;
    if (!records.is_array())
        return rows;
    const auto money = postings_by_claim(postings);
    for (const Json& record : records) {
        if (!record.is_object())
            continue;
        const auto is_template = record.find("is_template");
        if (is_template != record.end() && is_template->is_boolean() && is_template->get<bool>())
            continue;
        const std::string id = text_of(record, "id");
        const auto state = states.find(id);
        const auto paid = money.find(id);
        // Null when the claim has no acknowledgement state; it is then dated from createdAt and
        // cannot be rejected or unanswered.
        const ClaimAckState* ack = state == states.end() ? nullptr : &state->second;
        const ClaimPostings* posted = paid == money.end() ? nullptr : &paid->second;
        // Cut to the day to compare with posting dates. Empty without a state, so a denial of any
        // date then counts as later.
        const std::string sent = ack ? ack->sent_at.substr(0, 10) : std::string();

        Row row;
        row.claim_id = id;
        row.patient = text_of(record, "name");
        const QDate since = date_of(ack ? ack->sent_at : text_of(record, "createdAt"));
        row.age_days = since.isValid() ? int(since.daysTo(today)) : 0;
        row.original_reference = ack && !ack->payer_claim_number.empty() ? ack->payer_claim_number
                                 : posted                                ? posted->payer_reference
                                                                         : std::string();
        // Tested first, so a rejection outranks a denial or the claim's age.
        if (ack && ack->rejected()) {
            row.kind = Reason::Rejected;
            row.reason = ack->state;
        } else if (posted && !posted->denial_date.empty() && posted->denial_date >= sent &&
                   posted->last_payment_date < posted->denial_date) {
            // A denial on the day of sending counts. Sent 2026-03-01 and denied 2026-03-20, the
            // claim is listed unless money came on 2026-03-20 or later.
            row.kind = Reason::Denied;
            row.reason = "Denied " + posted->denial_code + (posted->denial_payer.empty() ? "" : " by " + posted->denial_payer) +
                         " on " + posted->denial_date;
        } else if (ack && text_of(record, "status") != "Paid" && (!posted || posted->last_answer_date < sent) &&
                   row.age_days > unanswered_days) {
            // The limit itself is not enough: with 30 days allowed, a claim aged 30 stays out and
            // one aged 31 comes in.
            row.kind = Reason::Unanswered;
            row.reason = "No payment or denial " + std::to_string(row.age_days) + " days after batch " +
                         std::to_string(ack->batch) + " (" + ack->state + ")";
        } else {
            continue;
        }
        const auto note = notes.find(id);
        if (note != notes.end()) {
            row.follow_up = note->second.follow_up;
            row.note = note->second.note;
        }
        rows.push_back(std::move(row));
    }
    // Stable, so claims of equal age keep the order of the records.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.age_days > b.age_days; });
    return rows;
}
