#pragma once

#include "x12/EdiWriterKeys.h"

#include <string>
#include <vector>

// One claim as the 837P writer reads it, without a map per claim: its stored id and its text
// under each box key the writer reads, by EdiWriterKeys slot ("" when the claim has none).
struct EdiClaim {
    std::string id;
    std::vector<std::string> values = std::vector<std::string>(EdiWriterKeys::kSlotCount);
};
