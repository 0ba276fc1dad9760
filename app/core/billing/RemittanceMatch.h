#pragma once

#include "billing/ClaimFacts.h"

#include <string>
#include <vector>

// What importing one claim payment of an 835 will do.
struct RemittanceMatch {
    enum class Outcome { Post, Denied, Reversal, NotFound, Ambiguous, AlreadyPosted, ChargeDiffers };

    Outcome outcome = Outcome::NotFound;
    const ClaimFacts* claim = nullptr; // the matched claim, when one was found
    std::vector<const ClaimFacts*> candidates; // Ambiguous: the claims it could be

    // Payments, denials and reversals of a found claim are posted; the rest are not.
    bool posts() const
    {
        return outcome == Outcome::Post || outcome == Outcome::Denied || outcome == Outcome::Reversal;
    }
    // The review table's last column: the matched claim or what stops it.
    std::string text() const
    {
        switch (outcome) {
        case Outcome::Post: return claim ? claim->label() : std::string();
        case Outcome::Denied: return "Denied";
        case Outcome::Reversal: return "Reversal";
        case Outcome::NotFound: return "Not found";
        case Outcome::Ambiguous: {
            std::string text = "Ambiguous";
            for (std::size_t i = 0; i < candidates.size(); ++i)
                text += (i == 0 ? ": " : ", ") + candidates[i]->label();
            return text;
        }
        case Outcome::AlreadyPosted: return "Already posted";
        case Outcome::ChargeDiffers: return "Charge differs";
        }
        return {};
    }
};
