#pragma once

#include "common/Money.h"

#include <optional>
#include <string>

// An amount box of a claim: its text as the claim-field bridge answers it ("150.00", or as typed
// on an imported claim: "$1,250"), read into cents by Money.
struct ClaimAmount {
    std::string text;

    // Absent when the box is empty or holds no amount.
    std::optional<Money> money() const { return Money::parse(text); }
    // Cents, an empty or unreadable box counting as nothing.
    Money or_zero() const { return money().value_or(Money()); }
    bool empty() const { return text.empty(); }
};
