#pragma once

#include "x12/r277/ClaimAck.h"

#include <optional>
#include <string>

class X12Tokenizer;
class X12Envelope;

// Reads the 277 claim acknowledgement transaction sets of a tokenized file by their
// hierarchical levels: 20 information source, 21 information receiver (our batch), 19 billing
// provider, PT patient (our claim), each followed by its TRN, STC and REF segments, and the
// service lines (SVC) of a claim.
class ClaimAckReader final {
public:
    static std::optional<ClaimAcknowledgement> read(const X12Tokenizer& tokens, const X12Envelope& envelope,
                                                    std::string* error);
};
