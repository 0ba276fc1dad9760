#pragma once

#include "common/Json.h"
#include "billing/ClaimFacts.h"

#include <QDate>

#include <string>
#include <unordered_map>
#include <vector>

// The stored claims as the remittance matcher and the receivables pages look them up: by the
// claim identifier our 837P sends in CLM01, by patient and first date of service, by id. The
// index keeps its own copy of what it read; the claim list may change afterwards.
class ClaimIndex final {
public:
    explicit ClaimIndex(const Json& claims, QDate today = QDate::currentDate());

    const std::vector<ClaimFacts>& claims() const { return m_claims; }
    const ClaimFacts* by_id(const std::string& id) const;
    // Every claim whose CLM01 is this identifier.
    std::vector<const ClaimFacts*> by_identifier(const std::string& identifier) const;
    // Every claim of this patient (last and first name as an 835's NM1*QC carries them) whose
    // first date of service (YYYY-MM-DD) and billed amount are these.
    std::vector<const ClaimFacts*> by_visit(const std::string& last, const std::string& first,
                                            const std::string& first_service_date, Money billed) const;
    // The claims of one patient (templateId).
    std::vector<const ClaimFacts*> of_patient(const std::string& patient_id) const;

    // Box 2 name parts as the 837P writer cleans them, so both sides of a match compare alike.
    static std::string name_key(const std::string& last, const std::string& first);

private:
    std::vector<ClaimFacts> m_claims;
    std::unordered_map<std::string, std::size_t> m_by_id;
    std::unordered_multimap<std::string, std::size_t> m_by_identifier;
    std::unordered_multimap<std::string, std::size_t> m_by_visit;
};
