#pragma once

#include "common/Json.h"
#include "rules/ScrubResult.h"

#include <QDateTime>

// Checks a claim before it is sent or printed: the fixed list of box rules, then the payer
// edits. Takes any map of field values (the form's ids, catalogue ids or box keys: each rule
// reads its box through the claim-field bridge), changes nothing and has no side effects.
class ClaimScrubber final {
public:
    static ScrubResult validate(const Json& form_values);
    // now: the moment a date of service may not lie after.
    static ScrubResult validate(const Json& form_values, const QDateTime& now);
};
