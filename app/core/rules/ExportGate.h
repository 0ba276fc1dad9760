#pragma once

#include "common/Json.h"
#include "rules/ScrubFinding.h"

#include <string>
#include <vector>

// The scrubber's check before an 837P file is written: which claims of an export have errors
// (a clearinghouse rejects them), and the text that lists them for the user.
class ExportGate final {
public:
    struct Failure {
        size_t index = 0;  // position in the export
        std::string label; // how the user knows the claim
        std::vector<ScrubFinding> errors;
    };

    // values[i] is the i-th claim's form values, labels[i] its label (missing labels: "Claim i+1").
    static std::vector<Failure> failures(const std::vector<Json>& values, const std::vector<std::string>& labels);

    // Adds errors found elsewhere (the 837P writer's own checks of a claim) to the claim at
    // `index`, under the heading `field`; the list stays in export order, one entry a claim.
    static void add_errors(std::vector<Failure>& failures, size_t index, const std::string& label,
                           const std::string& field, const std::vector<std::string>& messages);

    // "N of M claims have errors ..." then each claim with its first errors, at most
    // kClaimsListed claims and kErrorsListed errors each.
    static std::string summary(const std::vector<Failure>& failures, size_t claim_count);

    static constexpr size_t kClaimsListed = 10;
    static constexpr size_t kErrorsListed = 3;
};
