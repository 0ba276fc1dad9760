/*
 * Adds up what stored postings did to a claim's money and splits the charges into what the insurer
 * and the patient still owe. apply() takes one posting at a time and adds to a Tally the caller
 * keeps, sending each adjustment through effect_of(); balance() then reads the finished Tally
 * without changing it. The sums come out the same in any order, but the denied flag depends on
 * which posting came last, so postings must be applied in the order they were recorded.
 */
#include "billing/PostingRule.h"

#include "common/JsonText.h"

#include <algorithm>
#include <tuple>

namespace {

const char kPatientSource[] = "Patient (Self-Pay)";

// Changes ASCII letters alone, so the result does not depend on the locale.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// The sign of the amount is kept, so a negative adjustment takes back an earlier one in the same
// sum.
void add_adjustment(PostingRule::Tally& tally, const std::string& group, const std::string& reason, Money amount)
{
    switch (PostingRule::effect_of(group, reason)) {
    case PostingRule::Effect::ReducesOwed: tally.adjusted += amount; break;
    case PostingRule::Effect::MovesToPatient: tally.patient_responsibility += amount; break;
    case PostingRule::Effect::None: break;
    }
}

// An adjustment posting's group and reason: its own members, else what its adj_type names.
std::pair<std::string, std::string> stored_group(const Json& posting)
{
    // Group names are compared in capitals further on, so "co" has to become "CO" here.
    std::string group = upper(JsonText::member_string(posting, "group"));
    std::string reason = JsonText::member_string_or_number(posting, "reason");
    // Group and reason are replaced together: without a group, the posting's own reason is dropped
    // for the one in adj_type, so the pair never mixes two sources.
    if (group.empty())
        std::tie(group, reason) = PostingRule::group_and_reason(JsonText::member_string(posting, "adj_type"));
    if (group.empty())
        group = "CO";
    return {group, reason};
}

} // namespace

bool PostingRule::is_known_group(const std::string& group)
{
    return group == "CO" || group == "OA" || group == "PI" || group == "PR" || group == "CR";
}

PostingRule::Effect PostingRule::effect_of(const std::string& group, const std::string& reason)
{
    if (group == "PR")
        return Effect::MovesToPatient;
    // Must come before the general OA test below; otherwise OA-23 would reduce the balance a
    // second time.
    if (group == "OA" && reason == "23")
        return Effect::None;
    if (group == "CO" || group == "OA" || group == "PI" || group == "CR")
        return Effect::ReducesOwed;
    // An unknown or empty group moves no money. Entries of a payment's adjustments list can end
    // here, whereas stored_group() turns an empty group into CO first.
    return Effect::None;
}

std::pair<std::string, std::string> PostingRule::group_and_reason(const std::string& code)
{
    // "CO-45", "PR-1 (Deductible)", "co 45".
    const std::string text = upper(code);
    if (text.size() < 2)
        return {};
    const std::string group = text.substr(0, 2);
    if (!is_known_group(group))
        return {};
    // For "PR-1 (Deductible)" i moves from 2 to 3, past the dash, and end stops at 4, on the
    // space, which leaves "1". A bare "CO" gives an empty reason.
    std::size_t i = 2;
    while (i < text.size() && (text[i] == '-' || text[i] == ' '))
        ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '(')
        ++end;
    return {group, text.substr(i, end - i)};
}

Money PostingRule::amount_of(const Json& posting, const char* key)
{
    const Json& value = JsonText::member(posting, key);
    if (value.is_number())
        return Money::from_double(value.get<double>()).value_or(Money());
    if (value.is_string())
        return Money::parse(value.get_ref<const std::string&>()).value_or(Money());
    return {};
}

void PostingRule::apply(const Json& posting, Tally& tally)
{
    if (!posting.is_object())
        return;
    const std::string type = JsonText::member_string(posting, "type");
    if (type == "payment") {
        tally.has_postings = true;
        const std::string source = JsonText::member_string(posting, "source");
        const Money amount = amount_of(posting, "amount");
        if (source == kPatientSource)
            tally.patient_paid += amount;
        else
            tally.payer_paid += amount;
        const Json& adjustments = JsonText::member(posting, "adjustments");
        // The list wins even when it is empty: contractual_adj is read only if there is no array,
        // so an adjustment stored in both forms counts once.
        if (adjustments.is_array()) {
            for (const Json& a : adjustments)
                add_adjustment(tally, upper(JsonText::member_string(a, "group")),
                               JsonText::member_string_or_number(a, "reason"), amount_of(a, "amount"));
        } else {
            tally.adjusted += amount_of(posting, "contractual_adj");
        }
        // A payment after a denial answers it; a zero payment (all to the deductible) too.
        if (source != kPatientSource)
            tally.denied = false;
        const std::string date = JsonText::member_string(posting, "date");
        // Dates are compared as text. With equal dates the posting applied later wins, and while
        // no payer is known any date is accepted, even an empty one.
        if (source != kPatientSource && (tally.last_payer.empty() || date >= tally.last_payment_date)) {
            tally.last_payer = source;
            tally.last_payment_date = date;
        }
    } else if (type == "patient_payment") {
        tally.has_postings = true;
        tally.patient_paid += amount_of(posting, "amount");
    } else if (type == "adjustment" || type == "write_off") {
        tally.has_postings = true;
        const auto [group, reason] = stored_group(posting);
        add_adjustment(tally, group, reason, amount_of(posting, "amount"));
    } else if (type == "denial") {
        tally.has_postings = true;
        tally.denied = true;
    }
}

ClaimBalance PostingRule::balance(Money charges, const Tally& tally)
{
    ClaimBalance b;
    b.charges = charges;
    b.payer_paid = tally.payer_paid;
    b.patient_paid = tally.patient_paid;
    b.adjusted = tally.adjusted;
    b.patient_responsibility = tally.patient_responsibility;
    b.has_postings = tally.has_postings;
    // The payer's side: what the payer neither paid nor adjusted nor moved to the patient.
    Money payer_side = charges - tally.payer_paid - tally.adjusted - tally.patient_responsibility;
    // Goes negative when the patient paid more than was moved to them; the steps below pass that
    // surplus on.
    Money patient_side = tally.patient_responsibility - tally.patient_paid;
    // A payer paying beyond its side (a secondary paying the primary's coinsurance) pays the
    // patient's share; a patient paying ahead of the payer (a copay at the desk) pays toward
    // the claim's open amount; what is left beyond the charges is credit.
    if (payer_side < Money()) {
        // Charges 100, payers paid 80, adjusted 20, patient responsibility 20: the payer side is
        // -20, which brings the patient side from 20 to 0, and nothing stays open.
        patient_side += payer_side;
        payer_side = Money();
    }
    if (patient_side < Money()) {
        // Charges 100 and only a 30 copay paid: the patient side is -30, so the payer side drops
        // from 100 to 70. This step has to follow the one above, which can itself push the patient
        // side below zero.
        payer_side += patient_side;
        patient_side = Money();
    }
    // Reached with a negative value only after the patient side was set to zero, so a credit never
    // stands beside an open amount.
    if (payer_side < Money()) {
        b.credit = -payer_side;
        payer_side = Money();
    }
    b.insurance_open = payer_side;
    b.patient_open = patient_side;
    // A denial shows only while the insurer's side is open and its net payments are not above
    // zero.
    b.denied = tally.denied && tally.payer_paid <= Money() && b.insurance_open > Money();
    return b;
}
