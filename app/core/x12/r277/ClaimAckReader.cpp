/*
 * Walks the segments of each 277 set once and builds the tree of receivers, claims and service
 * lines from their order. An HL segment sets the current level, and the segments after it are
 * stored in whatever receiver, claim or line is open then. Parent links in the HL segments are not
 * read, so the result rests on levels arriving in file order. The envelope must come from the same
 * tokenizer, since its indexes are used to find the segments.
 */
#include "x12/r277/ClaimAckReader.h"

#include "x12/envelope/X12Envelope.h"
#include "x12/envelope/X12Tokenizer.h"

namespace {

// STC01 is split at the component separator: "A7:562:85" gives category A7, code 562 and entity
// 85, and a part that is absent stays empty. STC10 and STC11 are kept whole, still joined by the
// file's own separator.
ClaimAckStatus status_of(const X12Segment& s, char component)
{
    ClaimAckStatus status;
    status.category = s.component(1, 1, component);
    status.code = s.component(1, 2, component);
    status.entity = s.component(1, 3, component);
    status.date = s.text(2);
    status.action = s.text(3);
    status.amount = s.text(4);
    for (std::size_t e : {10, 11})
        if (!s.text(e).empty())
            status.more.push_back(s.text(e));
    status.text = s.text(12);
    return status;
}

} // namespace

std::optional<ClaimAcknowledgement> ClaimAckReader::read(const X12Tokenizer& tokens, const X12Envelope& envelope,
                                                         std::string* error)
{
    ClaimAcknowledgement ack;
    const auto& segments = tokens.segments();
    const char component = tokens.separators().component;
    bool any = false;
    for (const X12Interchange& interchange : envelope.interchanges()) {
        // Sender, receiver and control are taken together, so they describe one interchange; once
        // a sender is known, later interchanges do not replace them.
        if (ack.sender.empty()) {
            ack.sender = interchange.sender;
            ack.receiver = interchange.receiver;
            ack.control = interchange.control;
        }
        for (const X12Group& group : interchange.groups) {
            if (ack.receiver.empty())
                ack.receiver = group.receiver;
            for (const X12TransactionSet& set : group.sets) {
                // Sets of other kinds in the same file are passed over without an error.
                if (set.id != "277")
                    continue;
                any = true;
                enum class Level { None, Source, Receiver, Provider, Patient } level = Level::None;
                // Declared per set, so a claim cannot attach to a receiver from an earlier set.
                ReceiverAck* receiver = nullptr;
                std::vector<ClaimAckStatus> provider_statuses;
                ClaimAckEntry* claim = nullptr;
                ServiceLineAck* line = nullptr;
                // Leaves out ST and SE. The envelope records a set's last index when it meets the
                // SE, which comes after the ST.
                for (std::size_t i = set.first + 1; i < set.last; ++i) {
                    const X12Segment& s = segments[i];
                    const std::string_view id = s.id();
                    if (id == "HL") {
                        const std::string code = s.text(3);
                        // Closes the previous claim and line at every level change. STC and REF
                        // look at these pointers first, so a stale one would draw the next
                        // provider's statuses into the claim before it.
                        line = nullptr;
                        claim = nullptr;
                        if (code == "20") {
                            level = Level::Source;
                        } else if (code == "21") {
                            level = Level::Receiver;
                            ack.receivers.push_back({});
                            receiver = &ack.receivers.back();
                        } else if (code == "19") {
                            level = Level::Provider;
                            // Statuses gathered for the previous provider must not reach the
                            // claims of this one.
                            provider_statuses.clear();
                        } else if (code == "PT") {
                            if (!receiver) {
                                *error = "A claim level (HL PT, segment " + std::to_string(s.position()) +
                                         ") comes before any information receiver level: the 277CA is damaged.";
                                return std::nullopt;
                            }
                            level = Level::Patient;
                            receiver->claims.push_back({});
                            claim = &receiver->claims.back();
                            // Each claim gets its own copy, taken now, so a provider's STC
                            // segments count only if they come before the claim's HL: one provider
                            // status followed by three claims is stored three times.
                            claim->provider_statuses = provider_statuses;
                        } else {
                            // With no claim open and no known level, the NM1, TRN and STC segments
                            // that follow are dropped.
                            level = Level::None;
                        }
                    } else if (id == "NM1") {
                        // The first source with a name wins, and its role comes from the same
                        // segment.
                        if (level == Level::Source && ack.source_name.empty()) {
                            ack.source_role = s.text(1);
                            ack.source_name = s.text(3);
                        } else if (claim && s.text(1) == "QC") {
                            claim->patient = s.text(3) + (s.text(4).empty() ? "" : ", " + s.text(4));
                        }
                    } else if (id == "TRN") {
                        if (level == Level::Receiver && receiver)
                            receiver->trace = s.text(2);
                        else if (claim)
                            claim->claim_number = s.text(2);
                    } else if (id == "STC") {
                        // Goes to the innermost open place: line, then claim, then provider, then
                        // receiver. A status at the source level is not kept.
                        ClaimAckStatus status = status_of(s, component);
                        if (line)
                            line->statuses.push_back(std::move(status));
                        else if (claim)
                            claim->statuses.push_back(std::move(status));
                        else if (level == Level::Provider)
                            provider_statuses.push_back(std::move(status));
                        else if (level == Level::Receiver && receiver)
                            receiver->statuses.push_back(std::move(status));
                    } else if (id == "REF") {
                        // Once a service line is open, 1K and D9 are no longer taken for the
                        // claim, and FJ counts only inside a line.
                        const std::string qualifier = s.text(1);
                        if (line && qualifier == "FJ")
                            line->line_control = s.text(2);
                        else if (claim && !line && qualifier == "1K")
                            claim->payer_claim_number = s.text(2);
                        else if (claim && !line && qualifier == "D9")
                            claim->clearinghouse_trace = s.text(2);
                    } else if (id == "SVC") {
                        if (!claim)
                            continue;
                        // A new SVC replaces the open line, so later STC, REF and DTP segments
                        // belong to it until the next SVC or HL.
                        claim->lines.push_back({});
                        line = &claim->lines.back();
                        // The second component is the code without its qualifier: "HC:99213" gives
                        // "99213".
                        line->procedure = s.component(1, 2, component);
                        line->charge = s.text(2);
                    } else if (id == "DTP") {
                        if (line && s.text(1) == "472")
                            line->service_date = s.text(3);
                    }
                }
            }
        }
    }
    // Only the lack of a 277 set is an error here; a 277 set without any receiver level still
    // gives a result, with an empty receivers list.
    if (!any) {
        *error = "The file holds no 277 claim acknowledgement.";
        return std::nullopt;
    }
    return ack;
}
