#pragma once

#include "x12/EdiWriterKeys.h"

#include <string>
#include <vector>

// One claim as the 837P writer reads it, without a map per claim: its stored id and its text
// under each box key the writer reads, by EdiWriterKeys slot ("" when the claim has none).
struct EdiClaim {
    std::string id;
    std::string claim_number;                // CLM01 when given (see ClaimNumber)
    std::vector<std::string> line_controls;  // REF*6R by form line 1 to 6, when given
    std::vector<std::string> values = std::vector<std::string>(EdiWriterKeys::kSlotCount);
};
