#pragma once

#include "common/Json.h"
#include "common/Money.h"
#include "records/PracticeDetails.h"

#include <QDate>
#include <QString>

#include <optional>

// What a new claim starts with so the clerk types only what changed: the patient's and the
// insured's boxes (1, 1a, 2-7, 9-9d, 11-11d) from the patient's last claim, and the provider
// boxes (25, 31, 32, 32a, 33, 33a, 33b) from the practice details. Values are keyed by form id.
class NewClaimPrefill final {
public:
    // The patient boxes of the most recently changed ordinary claim (templates left out) among
    // the patient's claims; empty when there is none.
    static Json from_last_claim(const Json& patient_claims);
    // The provider boxes from the practice details; empty members stay out. today: Box 31's date.
    static Json from_practice(const PracticeDetails& practice, const QDate& today);
    // Both, the last claim's values first (a practice value never replaces a claim's).
    static Json values(const Json& patient_claims, const PracticeDetails& practice, const QDate& today);

    // The default fee of a code in the practice's code list (CPT and HCPCS entries, code compared
    // in upper case); nothing for an unknown code or a fee of 0.
    static std::optional<Money> default_fee(const Json& custom_codes, const QString& code);
};
