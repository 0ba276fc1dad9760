#pragma once

#include "ai_agent/answers/PracticeData.h"

class Database;
class Settings;

// The practice's data as the store holds it. Diagnosis searches also read Box 21 through the
// claim-field bridge, so a code typed on the form in its two cells (E11 | 9) is found as E11.9.
class DatabasePracticeData final : public PracticeData {
public:
    DatabasePracticeData(Database& database, Settings* settings);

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
    Database& m_database;
    Settings* m_settings;
};
