#pragma once

#include "common/Json.h"

#include <QDateTime>

#include <string>

// Read-only queries over the stored claims, for the assistant's questions about the practice's
// own claims. They look at each claim's createdAt stamp and at substrings of its data keys, so
// they match claims whatever key scheme the claim's data uses. Results are copies of the
// matching claims, each at most once, in list order unless stated otherwise.
//
// The claim list (and patient list) must outlive the object; `now` is the local wall-clock time
// as TimeStamp::now() gives it.
class ClaimQueries final {
public:
    explicit ClaimQueries(const Json& claims, QDateTime now = QDateTime());

    // Box 21 cells and diagnosis pointers (keys with "_21_", "dx_" or "diag"): the code, upper-
    // cased and trimmed, is a substring of the value, or equals it once both lose their dots.
    // With months != 0, claims created before now - months*30 days are left out; a claim whose
    // createdAt is empty or unreadable is kept.
    Json query_by_icd10(const std::string& code, int months = 0) const;
    // Procedure cells (keys with "_24_", "proc", "cpt" or "hcpcs"): the code, trimmed only, is a
    // substring of the upper-cased value.
    Json query_by_cpt(const std::string& code, int months = 0) const;
    // Claims created at or after now - days, newest first by their createdAt text.
    Json query_recent_claims(int days = 30) const;
    // The lower-cased, trimmed name in the claim's name, or in the value of a data entry whose
    // key holds "patient" or "_2_". An empty name matches every claim.
    Json query_by_patient_name(const std::string& name) const;
    // {total_claims, total_patients, claims_last_30_days, claims_last_90_days}.
    Json get_claim_statistics(const Json& patients) const;

private:
    bool passes_months_filter(const Json& claim, int months) const;
    // Claims that pass the months filter and hold a non-empty text entry (lower-cased key,
    // value) that the test accepts.
    template <typename Test> Json claims_with_entry(int months, Test test) const;

    const Json& m_claims;
    QDateTime m_now;
};
