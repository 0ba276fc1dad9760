#pragma once

#include "common/Json.h"
#include "rules/ScrubResult.h"

#include <QDateTime>

#include <string>

// Checks a claim before it is sent or printed: the fixed list of box rules, then the payer
// edits. Takes any map of field values (the form's ids, catalogue ids or box keys: each rule
// reads its box through the claim-field bridge), changes nothing and has no side effects.
class ClaimScrubber final {
public:
    // The practice of the settings, whose NPI and tax id stand in for an empty Box 33a and
    // Box 25 on its own claims (see PracticeIdentity), as the 837P writer fills them.
    struct Practice {
        std::string name;
        std::string npi;
        std::string tax_id;
    };

    static ScrubResult validate(const Json& form_values);
    // now: the moment a date of service may not lie after; practice: may be null.
    static ScrubResult validate(const Json& form_values, const QDateTime& now, const Practice* practice = nullptr);
};
