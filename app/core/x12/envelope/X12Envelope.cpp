/*
 * Turns the tokenizer's flat list of segments into nested interchanges, groups and transaction
 * sets in a single pass. Three pointers, one for each depth, hold what is open at the moment: a
 * header segment sets one, its trailer clears it, and a segment that does not fit the open state
 * ends the reading with a message. The result keeps copies of header fields but only indexes for
 * the segments themselves, so it must be used with the tokenizer it was read from.
 */
#include "x12/envelope/X12Envelope.h"

namespace {

std::string where(const X12Segment& s) { return " (segment " + std::to_string(s.position()) + ")"; }

} // namespace

std::optional<X12Envelope> X12Envelope::read(const X12Tokenizer& tokens, std::string* error)
{
    X12Envelope envelope;
    // A set is open only while a group is, and a group only while an interchange is, since GE is
    // refused around an open set and IEA around an open group. Each pointer aims at the last entry
    // of a vector that grows only while that pointer is null, so push_back never leaves it
    // dangling.
    X12Interchange* interchange = nullptr;
    X12Group* group = nullptr;
    X12TransactionSet* set = nullptr;
    const auto& segments = tokens.segments();
    // Sets the message and yields the empty result in one statement. error is written without a
    // test, so it must not be null.
    auto fail = [error](std::string message) {
        *error = std::move(message);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const X12Segment& s = segments[i];
        const std::string_view id = s.id();
        if (id == "ISA") {
            if (interchange)
                return fail("Interchange " + interchange->control + " has no IEA segment before the next ISA" + where(s) +
                            ".");
            envelope.m_interchanges.push_back({});
            interchange = &envelope.m_interchanges.back();
            interchange->sender_qualifier = s.text(5);
            interchange->sender = s.text(6);
            interchange->receiver = s.text(8);
            interchange->date = s.text(9);
            interchange->control = s.text(13);
            continue;
        }
        if (!interchange)
            return fail("Segment " + std::string(id) + where(s) + " stands outside any interchange (no ISA before it).");
        if (id == "IEA") {
            if (group)
                return fail("Functional group " + group->control + " has no GE segment before the IEA" + where(s) + ".");
            // Compared as text with outer blanks removed, not as numbers: "000000001" in ISA13 and
            // "1" in IEA02 do not match.
            if (s.text(2) != interchange->control)
                return fail("The interchange control number in IEA02 (" + s.text(2) + ") differs from ISA13 (" +
                            interchange->control + "): the file is damaged.");
            interchange = nullptr;
            continue;
        }
        // Tested ahead of the group check because a TA1 stands in the interchange itself, with no
        // GS needed.
        if (id == "TA1") {
            interchange->ta1.push_back(i);
            continue;
        }
        if (id == "GS") {
            if (group)
                return fail("Functional group " + group->control + " has no GE segment before the next GS" + where(s) + ".");
            interchange->groups.push_back({});
            group = &interchange->groups.back();
            group->functional_id = s.text(1);
            group->sender = s.text(2);
            group->receiver = s.text(3);
            group->control = s.text(6);
            group->version = s.text(8);
            continue;
        }
        if (!group)
            return fail("Segment " + std::string(id) + where(s) + " stands outside any functional group (no GS before it).");
        if (id == "GE") {
            if (set)
                return fail("Transaction set " + set->control + " has no SE segment before the GE" + where(s) + ".");
            if (s.text(2) != group->control)
                return fail("The group control number in GE02 (" + s.text(2) + ") differs from GS06 (" + group->control +
                            ").");
            group = nullptr;
            continue;
        }
        if (id == "ST") {
            if (set)
                return fail("Transaction set " + set->control + " has no SE segment before the next ST" + where(s) + ".");
            group->sets.push_back({});
            set = &group->sets.back();
            set->id = s.text(1);
            set->control = s.text(2);
            set->version = s.text(3);
            set->first = i;
            continue;
        }
        // An SE without its ST ends here too. Other segments inside an open set pass without a
        // record of their own; they are reached later through first and last.
        if (!set)
            return fail("Segment " + std::string(id) + where(s) + " stands outside any transaction set (no ST before it).");
        if (id == "SE") {
            if (s.text(2) != set->control)
                return fail("The transaction set control number in SE02 (" + s.text(2) + ") differs from ST02 (" +
                            set->control + ").");
            set->last = i;
            set = nullptr;
        }
    }
    // Checked from the inside out, so the message names the innermost structure left open: a file
    // cut within a set has all three pointers set, and the set is reported.
    if (set)
        return fail("Transaction set " + set->control + " has no SE segment: the file may be truncated.");
    if (group)
        return fail("Functional group " + group->control + " has no GE segment: the file may be truncated.");
    if (interchange)
        return fail("Interchange " + interchange->control + " has no IEA segment: the file may be truncated.");
    return envelope;
}
