#pragma once

#include "x12/envelope/X12Tokenizer.h"

#include <optional>
#include <string>
#include <vector>

// The control structure of a tokenized file: interchanges (ISA/IEA) holding interchange
// acknowledgements (TA1) and functional groups (GS/GE) holding transaction sets (ST/SE), each
// with the place of its segments. Every header must meet its trailer with the same control
// number; a file that breaks that is not read at all, since an acknowledgement of it could
// be tied to the wrong batch.
struct X12TransactionSet {
    std::string id;      // ST01: "999", "277", "837", "835"
    std::string control; // ST02
    std::string version; // ST03
    std::size_t first = 0; // index of ST in the tokenizer's segments
    std::size_t last = 0;  // index of SE
};

struct X12Group {
    std::string functional_id; // GS01: "FA" (999), "HN" (277), "HC" (837), "HP" (835)
    std::string sender;        // GS02
    std::string receiver;      // GS03
    std::string control;       // GS06
    std::string version;       // GS08
    std::vector<X12TransactionSet> sets;
};

struct X12Interchange {
    std::string sender_qualifier; // ISA05
    std::string sender;           // ISA06, blanks removed
    std::string receiver;         // ISA08, blanks removed
    std::string date;             // ISA09 YYMMDD
    std::string control;          // ISA13
    std::vector<std::size_t> ta1; // indexes of TA1 segments
    std::vector<X12Group> groups;
};

class X12Envelope final {
public:
    // Absent with *error when a header has no trailer, a trailer repeats another control number
    // or has no header, or segments stand outside every interchange.
    static std::optional<X12Envelope> read(const X12Tokenizer& tokens, std::string* error);

    const std::vector<X12Interchange>& interchanges() const { return m_interchanges; }

private:
    std::vector<X12Interchange> m_interchanges;
};
