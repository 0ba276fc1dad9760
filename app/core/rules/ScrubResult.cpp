/*
 * Collects the scrubber's findings and turns them into the verdict texts. Checks call add() and
 * pass() in rule order; drop_failed_boxes() then matches the boxes kept beside the passed labels
 * with the error headings. The counts and the summary read the lists as they stand, so they belong
 * after that step.
 */
#include "rules/ScrubResult.h"

#include <algorithm>
#include <set>

namespace {
constexpr size_t kPassedShown = 10;

// "Box 24F Line 1 - Charges" -> "Box 24F"; "" for a heading that names no box.
std::string box_of(const std::string& heading)
{
    if (heading.rfind("Box ", 0) != 0)
        return {};
    const size_t end = heading.find(' ', 4);
    return heading.substr(0, end);
}
} // namespace

void ScrubResult::add(Check check, std::string field, std::string message, std::string suggestion)
{
    if (severity_of(check) == Severity::Error)
        errors.push_back({std::move(field), std::move(message), std::move(suggestion)});
    else
        warnings.push_back({std::move(field), std::move(message), std::string()});
}

void ScrubResult::pass(std::string box, std::string label)
{
    m_passed_boxes.push_back(std::move(box));
    passed.push_back(std::move(label));
}

// Call it once, after the last pass(): it clears the boxes, so a later pass() would no longer
// stand at its label's index. Warnings drop nothing, and labels without a box entry stay.
void ScrubResult::drop_failed_boxes()
{
    std::set<std::string> failed;
    for (const ScrubFinding& error : errors)
        failed.insert(box_of(error.field));
    std::vector<std::string> kept;
    for (size_t i = 0; i < passed.size(); ++i)
        if (i >= m_passed_boxes.size() || failed.count(m_passed_boxes[i]) == 0)
            kept.push_back(std::move(passed[i]));
    passed = std::move(kept);
    m_passed_boxes.clear();
}

std::string ScrubResult::verdict_icon() const
{
    if (!errors.empty())
        return u8"❌";
    if (!warnings.empty())
        return u8"⚠️";
    return u8"✅";
}

std::string ScrubResult::verdict() const
{
    if (!errors.empty())
        return "CLAIM FAILED VALIDATION";
    if (!warnings.empty())
        return "CLAIM PASSED WITH WARNINGS";
    return "CLAIM PASSED VALIDATION";
}

std::string ScrubResult::counts_line() const
{
    return "Errors: " + std::to_string(errors.size()) + " | Warnings: " + std::to_string(warnings.size()) +
           " | Passed: " + std::to_string(passed.size());
}

std::string ScrubResult::passed_summary() const
{
    std::string text;
    for (size_t i = 0; i < passed.size() && i < kPassedShown; ++i) {
        if (i > 0)
            text += ", ";
        text += passed[i];
    }
    if (passed.size() > kPassedShown)
        text += " ... and " + std::to_string(passed.size() - kPassedShown) + " more";
    return text;
}
