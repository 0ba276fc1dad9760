/*
 * Walks the interchanges, groups and transaction sets found by the envelope and copies their TA1
 * and 999 segments into one ImplementationAck. The envelope supplies indexes into the tokenizer's
 * segment list, so both must come from the same text. Within a 999, three pointers remember the
 * open group, set and segment error, and each segment is attached to the one it belongs to. The
 * first structural error or unsupported version ends the read with a message, and what was
 * gathered until then is discarded.
 */
#include "x12/a999/ImplementationAckReader.h"

#include "x12/envelope/X12Envelope.h"
#include "x12/envelope/X12Tokenizer.h"

namespace {

// Prefix test: rfind from position 0 can match only at the start. "005010X231" and "005010X231A1"
// pass; an empty version does not.
bool is_999_version(const std::string& version) { return version.rfind("005010X231", 0) == 0; }

} // namespace

// error must not be null, as the failure paths write to it unchecked. It is left untouched on
// success.
std::optional<ImplementationAck> ImplementationAckReader::read(const X12Tokenizer& tokens, const X12Envelope& envelope,
                                                               std::string* error)
{
    ImplementationAck ack;
    const auto& segments = tokens.segments();
    const char component = tokens.separators().component;
    // Set by a TA1 or a 999, so a file holding only other transaction sets ends in the error at
    // the bottom.
    bool any = false;
    for (const X12Interchange& interchange : envelope.interchanges()) {
        // Sender, receiver and control are taken together from the first interchange that names a
        // sender; later interchanges add only their acknowledgements.
        if (ack.sender.empty()) {
            ack.sender = interchange.sender;
            ack.receiver = interchange.receiver;
            ack.control = interchange.control;
        }
        for (std::size_t index : interchange.ta1) {
            const X12Segment& s = segments[index];
            // TA102 and TA103, the date and time of the interchange, are not kept.
            ack.interchanges.push_back({s.text(1), s.text(4), s.text(5)});
            any = true;
        }
        for (const X12Group& group : interchange.groups) {
            if (ack.receiver.empty())
                ack.receiver = group.receiver;
            for (const X12TransactionSet& set : group.sets) {
                if (set.id != "999")
                    continue;
                // Either version is enough, so a set that states none is still read when its group
                // carries the 999 version. The message quotes only the set's.
                if (!is_999_version(set.version) && !is_999_version(group.version)) {
                    *error = "Transaction set " + set.control + " is a 999 of version \"" + set.version +
                             "\", not 005010X231A1.";
                    return std::nullopt;
                }
                any = true;
                // These point at the last element of vectors that grow. Adding to a vector can
                // move its elements, so the pointer is taken again after each push_back and those
                // to deeper levels are cleared. Being local to one set, they also keep a 999 from
                // adding to the group of the previous one.
                AckGroup* answered = nullptr;
                AckTransactionSet* current = nullptr;
                AckSegmentError* note = nullptr;
                // Returns nullopt as well as setting the message, so a branch can report and leave
                // read() in one statement.
                auto structure_error = [&](const X12Segment& s, const char* expected) {
                    *error = "Segment " + std::string(s.id()) + " (segment " + std::to_string(s.position()) +
                             ") comes before " + expected + ": the 999 is damaged.";
                    return std::nullopt;
                };
                // Both ends, set.first and set.last, are left out. Segment ids without a branch
                // below are passed over silently.
                for (std::size_t i = set.first + 1; i < set.last; ++i) {
                    const X12Segment& s = segments[i];
                    const std::string_view id = s.id();
                    if (id == "AK1") {
                        ack.groups.push_back({});
                        answered = &ack.groups.back();
                        answered->functional_id = s.text(1);
                        answered->control = s.text(2);
                        answered->version = s.text(3);
                        current = nullptr;
                        note = nullptr;
                    } else if (id == "AK2") {
                        if (!answered)
                            return structure_error(s, "its AK1");
                        answered->sets.push_back({});
                        current = &answered->sets.back();
                        current->id = s.text(1);
                        current->control = s.text(2);
                        current->version = s.text(3);
                        // Without this, an IK4 that follows the new AK2 directly would be added to
                        // the previous set's last segment error.
                        note = nullptr;
                    } else if (id == "IK3") {
                        if (!current)
                            return structure_error(s, "its AK2");
                        current->segments.push_back({s.text(1), s.text(2), s.text(3), s.text(4), {}, {}});
                        note = &current->segments.back();
                    } else if (id == "IK4") {
                        if (!note)
                            return structure_error(s, "its IK3");
                        // With ":" as component separator, "2:1" becomes "2-1" and a plain "2"
                        // stays "2".
                        std::string position = s.component(1, 1, component);
                        const std::string part = s.component(1, 2, component);
                        if (!part.empty())
                            position += "-" + part;
                        note->elements.push_back({position, s.text(2), s.text(3), s.text(4)});
                    } else if (id == "CTX") {
                        if (!note)
                            continue; // a context outside an IK3 names nothing we keep
                        // note still points at the IK3 after an IK4, so a context that follows an
                        // element error is kept with the segment. "CLM01:A17" gives name "CLM01"
                        // and reference "A17", which claim_number() then finds.
                        note->contexts.push_back({s.component(1, 1, component), s.component(1, 2, component), s.text(2),
                                                  s.text(3), s.text(4)});
                    } else if (id == "IK5") {
                        if (!current)
                            return structure_error(s, "its AK2");
                        current->code = s.text(1);
                        // Empty elements are skipped, so the position of a code in errors does not
                        // tell which IK5 element held it.
                        for (std::size_t e = 2; e <= 6; ++e)
                            if (!s.text(e).empty())
                                current->errors.push_back(s.text(e));
                        note = nullptr;
                    } else if (id == "AK9") {
                        if (!answered)
                            return structure_error(s, "its AK1");
                        answered->code = s.text(1);
                        answered->included = s.text(2);
                        answered->received = s.text(3);
                        answered->accepted_count = s.text(4);
                        for (std::size_t e = 5; e <= 9; ++e)
                            if (!s.text(e).empty())
                                answered->errors.push_back(s.text(e));
                    }
                }
            }
        }
    }
    if (!any) {
        *error = "The file holds no 999 acknowledgement and no TA1.";
        return std::nullopt;
    }
    return ack;
}
