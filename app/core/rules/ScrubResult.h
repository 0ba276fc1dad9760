#pragma once

#include "rules/CheckSeverity.h"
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

    // A failed check, as an error or a warning by the one severity table (a warning keeps no
    // suggestion).
    void add(Check check, std::string field, std::string message, std::string suggestion = std::string());
    // A passed check about `box` ("Box 33a"); its label is dropped again by drop_failed_boxes()
    // when another check finds an error in the same box.
    void pass(std::string box, std::string label);
    void drop_failed_boxes();

    // "❌", "⚠️" or "✅".
    std::string verdict_icon() const;
    // "CLAIM FAILED VALIDATION", "CLAIM PASSED WITH WARNINGS" or "CLAIM PASSED VALIDATION".
    std::string verdict() const;
    // "Errors: N | Warnings: N | Passed: N".
    std::string counts_line() const;
    // The first ten passed labels joined by ", ", then " ... and N more" when there are more.
    std::string passed_summary() const;

private:
    std::vector<std::string> m_passed_boxes; // beside `passed`
};
