#pragma once

#include "assistant/answers/PracticeData.h"

#include <cstdint>
#include <memory>

class Database;
class PracticeClaims;
class Settings;

// The practice's data as the store holds it. Visited claims carry their box values as the
// claim-field bridge reads them, and diagnosis searches also read Box 21 that way, so a code
// typed on the form in its two cells (E11 | 9) is found as E11.9.
class DatabasePracticeData final : public PracticeData {
public:
    DatabasePracticeData(Database& database, Settings* settings);
    ~DatabasePracticeData() override;

    void visit_recent_claims(int days, const std::function<void(const Json& claim)>& visit) override;
    Json query_recent_claims(int days) override;
    Json query_by_icd10(const std::string& code, int months) override;
    Json query_by_cpt(const std::string& code, int months) override;
    Json query_by_patient_name(const std::string& name) override;
    Json get_claim_statistics() override;
    Json get_all_postings(const std::string& type, int days) override;
    Json get_ar_aging_data() override;
    double get_days_in_ar() override;
    Json practice_details() override;

private:
    // The claims as read once since the store's claim list last changed (reloaded from disk
    // or edited through the store).
    const PracticeClaims& claims();

    Database& m_database;
    Json m_claims_only; // the claim list without its templates, when it has any
    Settings* m_settings;
    // Reading the 12,500 claims of a year once per change instead of once per answer takes the
    // answers from a median of ~380 ms to ~17 ms (bench/assistant_bench). Kept with the store's
    // claims revision it was read at: an answer after any change reads the claims again.
    std::unique_ptr<PracticeClaims> m_claims;
    std::uint64_t m_claims_revision = 0;
};
