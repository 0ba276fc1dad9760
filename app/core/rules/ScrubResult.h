#pragma once

#include "rules/ScrubFinding.h"

#include <string>
#include <vector>

// What the scrubber found, in rule order: errors (must be fixed), warnings (to review) and the
// short labels of the checks that passed. The verdict and counts texts live here so the results
// dialog and the command line say the same words.
struct ScrubResult {
    std::vector<ScrubFinding> errors;
    std::vector<ScrubFinding> warnings;
    std::vector<std::string> passed;

    bool has_errors() const { return !errors.empty(); }
    // "❌", "⚠️" or "✅".
    std::string verdict_icon() const;
    // "CLAIM FAILED VALIDATION", "CLAIM PASSED WITH WARNINGS" or "CLAIM PASSED VALIDATION".
    std::string verdict() const;
    // "Errors: N | Warnings: N | Passed: N".
    std::string counts_line() const;
    // The first ten passed labels joined by ", ", then " ... and N more" when there are more.
    std::string passed_summary() const;
};
