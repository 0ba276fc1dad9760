#pragma once

#include "x12/a999/ImplementationAck.h"

#include <optional>
#include <string>

class X12Tokenizer;
class X12Envelope;

// Reads the 999 transaction sets and TA1 segments of a tokenized file whose envelope was read.
class ImplementationAckReader final {
public:
    // Absent with *error when the file holds neither a 999 nor a TA1, or a 999 breaks its
    // loop structure (an IK4 before any IK3, an IK5 before any AK2, ...).
    static std::optional<ImplementationAck> read(const X12Tokenizer& tokens, const X12Envelope& envelope,
                                                 std::string* error);
};
