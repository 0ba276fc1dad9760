#pragma once

#include <string>
#include <vector>

// What a 999 implementation acknowledgement (005010X231A1) and the TA1 interchange
// acknowledgements of its file say about the interchanges we sent.

// TA1: the clearinghouse's answer to a whole interchange.
struct InterchangeAck {
    std::string control; // TA101: our ISA13
    std::string code;    // TA104: A accepted, E accepted with errors, R rejected
    std::string note;    // TA105: interchange note code ("000" no error, "025" duplicate ISA13, ...)
    bool accepted() const { return code == "A" || code == "E"; }
};

// CTX: the business unit a segment error belongs to (CTX01 "CLM01:value") or the segment
// context that triggered it (CTX02 segment id, CTX03 its position, CTX04 loop).
struct AckContext {
    std::string name;      // CTX01-1: "CLM01" or "SITUATIONAL TRIGGER"
    std::string reference; // CTX01-2: the claim's CLM01 when name is CLM01
    std::string segment;   // CTX02
    std::string position;  // CTX03
    std::string loop;      // CTX04
};

// IK4: an element in error.
struct AckElementError {
    std::string position;  // IK401-1 (with "-" and the component when IK401-2 is given)
    std::string reference; // IK402: data element reference number
    std::string code;      // IK403
    std::string bad_value; // IK404
};

// IK3: a segment in error, with its elements and contexts.
struct AckSegmentError {
    std::string segment;  // IK301
    std::string position; // IK302: position in the transaction set
    std::string loop;     // IK303
    std::string code;     // IK304
    std::vector<AckContext> contexts;
    std::vector<AckElementError> elements;
    // The CLM01 named by a business unit context, empty when none.
    std::string claim_number() const
    {
        for (const AckContext& c : contexts)
            if (c.name == "CLM01")
                return c.reference;
        return {};
    }
};

// AK2 ... IK5: one of our transaction sets.
struct AckTransactionSet {
    std::string id;      // AK201: "837"
    std::string control; // AK202: our ST02
    std::string version; // AK203
    std::string code;    // IK501: A, E accepted; R, M, W, X rejected
    std::vector<std::string> errors; // IK502 to IK506
    std::vector<AckSegmentError> segments;
    bool accepted() const { return code == "A" || code == "E"; }
};

// AK1 ... AK9: one of our functional groups.
struct AckGroup {
    std::string functional_id; // AK101: "HC"
    std::string control;       // AK102: our GS06
    std::string version;       // AK103
    std::string code;          // AK901: A, E, P (partly accepted); R, M, W, X rejected
    std::string included, received, accepted_count; // AK902 to AK904
    std::vector<std::string> errors; // AK905 to AK909
    std::vector<AckTransactionSet> sets;
    bool accepted() const { return code == "A" || code == "E" || code == "P"; }
};

struct ImplementationAck {
    std::string sender;   // ISA06 of the acknowledgement: the clearinghouse
    std::string receiver; // ISA08 (else GS03): us, the sender of the claims
    std::string control;  // ISA13 of the acknowledgement
    std::vector<InterchangeAck> interchanges;
    std::vector<AckGroup> groups;
};
