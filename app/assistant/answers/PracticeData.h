#pragma once

#include "common/Json.h"

#include <functional>
#include <string>

// What the answers about the practice's own data read: claims, postings, receivables and the
// practice details of the report header. The agent is given one; the chat page wraps the store's
// in one that runs each call on the interface thread, so an answer can run elsewhere.
class PracticeData {
public:
    virtual ~PracticeData() = default;

    // Calls `visit` for each claim created within the last `days` days, newest first. The claim
    // is only valid during the call. Its `data` holds the box keys the answers read
    // (box2_patient_last_name, box24d_1_cpt_hcpcs, box28_total_charge, ...) as the claim-field
    // bridge reads them, whatever key scheme the claim was saved with; a missing key is empty.
    virtual void visit_recent_claims(int days, const std::function<void(const Json& claim)>& visit) = 0;
    // The claim lists below hold their claims in the same form.
    virtual Json query_recent_claims(int days) = 0;
    virtual Json query_by_icd10(const std::string& code, int months) = 0;
    virtual Json query_by_cpt(const std::string& code, int months) = 0;
    virtual Json query_by_patient_name(const std::string& name) = 0;
    virtual Json get_claim_statistics() = 0;
    virtual Json get_all_postings(const std::string& type, int days) = 0;
    virtual Json get_ar_aging_data() = 0;
    virtual double get_days_in_ar() = 0;
    // name, address, city, state, zip, phone, npi, tax_id for the report header.
    virtual Json practice_details() = 0;
};
