/*
 * Turns parsed TA1, 999 and 277CA records into single-line English texts, and decides from a
 * claim's statuses whether it was rejected. The functions keep no state: each builds a string from
 * its argument and asks ImplementationAckCodes or ClaimStatusCodes for the words behind a code.
 * The texts nest: transaction_set() calls segment_error() for each segment error, and claim()
 * calls status() for the one status it settles on.
 */
#include "billing/AckReasons.h"

#include "x12/a999/ImplementationAckCodes.h"
#include "x12/r277/ClaimStatusCodes.h"

#include <algorithm>

namespace {

// The separator goes in only once out holds text, so an empty list gives an empty string and {"a",
// "b"} with "; " gives "a; b".
std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : separator) + p;
    return out;
}

// Pads a one-character position so it reads as an element name: NM1 with position 9 becomes NM109,
// while 12 stays as it is.
std::string two_digits(const std::string& position)
{
    return position.size() == 1 ? "0" + position : position;
}

std::string category_words(const std::string& code)
{
    // The lookup words may start with a prefix that would be repeated in every text. rfind with
    // start 0 matches only at the very beginning, so the same word further on is kept.
    std::string words = ClaimStatusCodes::category(code);
    const std::string prefix = "Acknowledgement/";
    if (words.rfind(prefix, 0) == 0)
        words.erase(0, prefix.size());
    return words;
}

} // namespace

std::string AckReasons::interchange(const InterchangeAck& ta1)
{
    std::string text = "Interchange " + ta1.control + (ta1.accepted() ? " accepted" : " rejected") + " (TA1 " + ta1.code + ")";
    // Note 000 is the TA1 code for no error, so it is left out like an absent note.
    if (!ta1.note.empty() && ta1.note != "000")
        text += ": " + ta1.note + " " + ImplementationAckCodes::interchange_note(ta1.note);
    return text;
}

std::string AckReasons::group(const AckGroup& group)
{
    std::string text = "Functional group " + group.control + " " +
                       (group.accepted() ? std::string("accepted") : std::string("rejected")) + " (AK9 " + group.code + ")";
    std::vector<std::string> errors;
    for (const std::string& e : group.errors)
        errors.push_back(e + " " + ImplementationAckCodes::group_error(e));
    if (!errors.empty())
        text += ": " + joined(errors, "; ");
    return text;
}

std::string AckReasons::segment_error(const AckSegmentError& error)
{
    std::string text = error.segment + " segment at position " + error.position;
    if (!error.loop.empty())
        text += " in loop " + error.loop;
    text += ": " + ImplementationAckCodes::segment_error(error.code);
    for (const AckElementError& e : error.elements) {
        // A position may carry a component after a hyphen. For segment SV1 and position "1-2" the
        // text reads "SV101 component 2"; without a hyphen, find gives npos and substr takes the
        // whole position.
        const std::string element_position = e.position.substr(0, e.position.find('-'));
        text += " – " + error.segment + two_digits(element_position);
        if (e.position.find('-') != std::string::npos)
            text += " component " + e.position.substr(e.position.find('-') + 1);
        if (!e.reference.empty())
            text += " (element " + e.reference + ")";
        text += ": " + ImplementationAckCodes::element_error(e.code);
        if (!e.bad_value.empty())
            text += ", value \"" + e.bad_value + "\"";
    }
    // A CLM01 context names the claim, not a place in it, so it is not printed as a location.
    for (const AckContext& c : error.contexts)
        if (c.name != "CLM01" && !c.segment.empty())
            text += " (context " + c.segment + " at position " + c.position + ")";
    return text;
}

std::string AckReasons::transaction_set(const AckTransactionSet& set, const std::string& claim_number)
{
    std::vector<std::string> own, unnamed, all;
    for (const AckSegmentError& e : set.segments) {
        const std::string text = segment_error(e);
        // Only the texts in all carry the claim number, because only that list can show a claim
        // the errors of another one.
        all.push_back(e.claim_number().empty() ? text : "claim " + e.claim_number() + ": " + text);
        if (e.claim_number() == claim_number)
            own.push_back(text);
        else if (e.claim_number().empty())
            unnamed.push_back(text);
    }
    // With one error naming claim 1002, claim 1001 gets "claim 1002: ..." if the set was rejected,
    // and no note if it was accepted: own is empty at that point and serves as the empty list.
    std::vector<std::string> notes = !own.empty() ? own : !unnamed.empty() ? unnamed : set.accepted() ? own : all;
    std::vector<std::string> errors;
    for (const std::string& e : set.errors)
        errors.push_back(e + " " + ImplementationAckCodes::transaction_error(e));
    std::string head = "Transaction set " + set.control + " " + (set.accepted() ? "accepted" : "rejected") + " (IK5 " +
                       (set.code.empty() ? std::string("missing") : set.code) + ")";
    if (notes.empty() && errors.empty())
        return head;
    // Errors of the set as a whole are shown only when no segment error was chosen, since the
    // segment texts are more exact.
    if (notes.empty())
        return head + ": " + joined(errors, "; ");
    return head + ": " + joined(notes, "; ");
}

std::string AckReasons::status(const ClaimAckStatus& status)
{
    std::string text = status.category + ":" + status.code;
    if (!status.entity.empty())
        text += " entity " + status.entity;
    text += " – " + category_words(status.category);
    if (!status.code.empty())
        text += ": " + ClaimStatusCodes::status(status.code);
    if (!status.entity.empty())
        text += " (" + ClaimStatusCodes::entity(status.entity) + ")";
    if (!status.text.empty())
        text += " – " + status.text;
    return text;
}

// The checks run from the claim to the billing provider to the service lines, and the first
// rejected status found gives the reason; later rejections are not listed.
AckReasons::ClaimVerdict AckReasons::claim(const ClaimAckEntry& entry, const SubmittedClaim& sent)
{
    ClaimVerdict verdict;
    for (const ClaimAckStatus& s : entry.statuses)
        if (s.rejected()) {
            verdict.rejected = true;
            verdict.reason = status(s);
            return verdict;
        }
    for (const ClaimAckStatus& s : entry.provider_statuses)
        if (s.rejected()) {
            verdict.rejected = true;
            verdict.reason = "billing provider: " + status(s);
            return verdict;
        }
    for (const ServiceLineAck& line : entry.lines)
        for (const ClaimAckStatus& s : line.statuses)
            if (s.rejected()) {
                const auto at = std::find(sent.line_controls.begin(), sent.line_controls.end(), line.line_control);
                std::string name = at != sent.line_controls.end()
                                       ? "line " + std::to_string(at - sent.line_controls.begin() + 1)
                                       : "a line not in the claim sent";
                name += " (REF*FJ " + (line.line_control.empty() ? std::string("absent") : line.line_control);
                if (!line.procedure.empty())
                    name += ", " + line.procedure;
                verdict.rejected = true;
                verdict.reason = name + "): " + status(s);
                return verdict;
            }
    // With no rejection left to find, the last status in the order given speaks for the claim.
    const ClaimAckStatus* latest = entry.statuses.empty() ? nullptr : &entry.statuses.back();
    if (!latest) {
        verdict.reason = "no status given";
        verdict.received_only = true;
        return verdict;
    }
    // A0 and A1 acknowledge forwarding or receipt, which is weaker than acceptance, so the caller
    // can word them differently.
    verdict.received_only = latest->category == "A0" || latest->category == "A1";
    verdict.reason = status(*latest);
    return verdict;
}
