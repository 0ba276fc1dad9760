#include "rules/ExportGate.h"

#include "rules/ClaimScrubber.h"

#include <algorithm>

std::vector<ExportGate::Failure> ExportGate::failures(const std::vector<Json>& values,
                                                                const std::vector<std::string>& labels)
{
    std::vector<Failure> found;
    const QDateTime now = QDateTime::currentDateTime();
    for (size_t i = 0; i < values.size(); ++i) {
        ScrubResult result = ClaimScrubber::validate(values[i], now);
        if (!result.has_errors())
            continue;
        const std::string label = i < labels.size() && !labels[i].empty() ? labels[i] : "Claim " + std::to_string(i + 1);
        found.push_back({i, label, std::move(result.errors)});
    }
    return found;
}

void ExportGate::add_errors(std::vector<Failure>& failures, size_t index, const std::string& label,
                                 const std::string& field, const std::vector<std::string>& messages)
{
    if (messages.empty())
        return;
    auto at = std::lower_bound(failures.begin(), failures.end(), index,
                               [](const Failure& failure, size_t i) { return failure.index < i; });
    if (at == failures.end() || at->index != index)
        at = failures.insert(at, Failure{index, label.empty() ? "Claim " + std::to_string(index + 1) : label, {}});
    for (const std::string& message : messages)
        at->errors.push_back({field, message, std::string()});
}

std::string ExportGate::summary(const std::vector<Failure>& failures, size_t claim_count)
{
    std::string text = std::to_string(failures.size()) + " of " + std::to_string(claim_count) +
                       (claim_count == 1 ? " claim has" : " claims have") +
                       " errors that a clearinghouse rejects:\n";
    for (size_t i = 0; i < failures.size() && i < kClaimsListed; ++i) {
        const Failure& failure = failures[i];
        text += "\n" + failure.label + "\n";
        for (size_t e = 0; e < failure.errors.size() && e < kErrorsListed; ++e)
            text += "  - " + failure.errors[e].field + ": " + failure.errors[e].message + "\n";
        if (failure.errors.size() > kErrorsListed)
            text += "  ... and " + std::to_string(failure.errors.size() - kErrorsListed) + " more\n";
    }
    if (failures.size() > kClaimsListed)
        text += "\n... and " + std::to_string(failures.size() - kClaimsListed) + " more claims with errors\n";
    return text;
}
