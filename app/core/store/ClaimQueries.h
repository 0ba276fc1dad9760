#pragma once

#include "common/Json.h"

#include <QDateTime>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Read-only queries over the stored claims, for the assistant's questions about the practice's
// own claims. They look at each claim's createdAt stamp and at substrings of its data keys, so
// they match claims whatever key scheme the claim's data uses. Results are copies of the
// matching claims, each at most once, in list order unless stated otherwise.
//
// The constructor reads every claim once (its searchable cells, its stamp), so one object
// answers many queries cheaply. The claim list (and patient list) must outlive the object and
// must not change while it is used. `now` fixes the clock (local wall-clock time as
// TimeStamp::now() gives it); when invalid, each query takes the current time.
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

    // The same searches as positions in the claim list, in the order of the results above.
    // `also` (given a position) adds claims the caller finds holding the code in another form.
    std::vector<std::size_t> icd10_positions(const std::string& code, int months = 0,
                                             const std::function<bool(std::size_t position)>& also = {}) const;
    std::vector<std::size_t> cpt_positions(const std::string& code, int months = 0) const;
    std::vector<std::size_t> recent_positions(int days) const;
    std::vector<std::size_t> patient_positions(const std::string& name) const;

    // The diagnosis search's rule, for callers that read a code elsewhere: a code or cell as the
    // search compares it (upper-cased, trimmed), and whether a cell so read holds a code so read.
    static std::string normalized_diagnosis(const std::string& code);
    static bool diagnosis_cell_holds(const std::string& cell, const std::string& wanted);

private:
    // What the queries look at in one claim, read once.
    struct Entry {
        std::optional<QDateTime> created;
        std::string name;                    // the claim's name, lower-cased
        std::vector<std::string> diagnoses;  // diagnosis cells, upper-cased and trimmed
        std::vector<std::string> procedures; // procedure cells, upper-cased
        std::vector<std::string> patient;    // patient cells, lower-cased
    };
    // Which searches a data key feeds, remembered per key: the claims share their keys.
    struct KeyKinds;
    static Entry read_entry(const Json& claim, KeyKinds& kinds);

    QDateTime now() const;
    bool passes_months_filter(const Entry& entry, const QDateTime& cutoff, int months) const;
    template <typename Test> std::vector<std::size_t> positions_where(Test test) const;
    Json copies(const std::vector<std::size_t>& positions) const;

    const Json& m_claims;
    QDateTime m_fixed_now;
    std::vector<Entry> m_entries;            // by position in the claim list
    std::vector<std::size_t> m_newest_first; // positions of the claims whose stamp reads
};
