#include "rules/ScrubResult.h"

namespace {
constexpr size_t kPassedShown = 10;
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
