#pragma once

#include "common/Json.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

struct EdiClaim;

// Writes ANSI X12 837P professional claims (005010X222A1): one interchange with one functional
// group and one transaction set; one billing provider level per distinct billing provider
// (Box 33a NPI with Box 25 tax id), each with its claims under it; a subscriber level per
// claim and a patient level when the patient is a dependant. Pure text: no files, no messages.
// Claims are maps whose `data` member holds box keys (box33a_billing_npi, box_24d_cpt_1, ...)
// and whose optional `id` is the stored claim's id.
//
// Every element taken from user data is folded to the X12 character set and stripped of the
// X12 separators, so no typed value can break the interchange. What a claim lacks or holds in a
// form the interchange cannot carry is never invented: it is reported in claim_issues().
class EDI837PGenerator final {
public:
    struct ValidationResult {
        bool valid = true;
        std::vector<std::string> issues;
        std::vector<std::string> warnings;
        int segment_count = 0;
        int claim_count = 0;
        int service_line_count = 0;
    };

    // What one claim of the last generation lacks (errors: the claim would be rejected) or
    // should be looked at (warnings). Messages name the box of the form.
    struct ClaimIssues {
        int position = 0;     // 1-based, in the list given
        std::string claim_id; // CLM01
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };

    struct PersonName {
        std::string last;
        std::string first;
        std::string middle; // for providers: the word after the first name ("JAMES R O'BRIEN")
    };

    // sender_settings: sender_id, receiver_id, receiver_name, name, tax_id, contact_name, phone,
    // npi, taxonomy, address, city, state, zip, usage_indicator ("T" for a test file, else "P"),
    // today (YYYY-MM-DD: the day the dates' rules count from, when not the real one).
    // Anything that is not an object counts as empty.
    explicit EDI837PGenerator(const Json& sender_settings = Json::object());

    std::string generate_single(const Json& claim);
    // claims: a list of claim maps; anything else counts as an empty list.
    std::string generate_batch(const Json& claims);
    // The same interchange from claims the translator gave by slot (EdiClaimTranslator::translate_claims):
    // nothing is looked up by key per claim.
    std::string generate_batch(const std::vector<EdiClaim>& claims);
    // One entry per claim of the last generation, in list order.
    const std::vector<ClaimIssues>& claim_issues() const { return m_issues; }

    // Structural check of a finished interchange, and its element-by-element layout.
    static ValidationResult validate(const std::string& edi_content);
    // The same, with the errors and warnings of the claims the interchange was written from.
    static ValidationResult validate(const std::string& edi_content, const std::vector<ClaimIssues>& claims);
    static std::string to_human_readable(const std::string& edi_content);

    // CLM01 of a claim, the identifier a remittance (835 CLP01) answers with: Box 26 (the
    // patient's account number), else the stored claim's id, else "CLM" and the claim's 1-based
    // position in its batch as six digits. claim: a stored claim record or a translated claim map
    // (its `data` in form ids, catalogue ids or box keys).
    static std::string claim_identifier(const Json& claim, int position = 0);

    // Cleaning rules.
    // Upper case, accents folded (É -> E, ß -> SS); keeps letters, digits, blanks and . - / & ';
    // a dropped character between two words leaves one blank; cut to max_len characters (no limit
    // when negative); no blanks at either end.
    static std::string _clean(std::string_view value, int max_len = -1);
    // "$1,250" -> "1250.00"; anything that is not a number -> "0.00".
    static std::string _clean_num(std::string_view value);
    static std::string _clean_phone(std::string_view value);
    // Digits only: nine when there are nine or more, else five when there are five or more.
    static std::string _clean_zip(std::string_view value);
    // CCYYMMDD from M/D/YY, M/D/CCYY, M-D-YY, CCYY-M-D, MMDDYY or MMDDCCYY; empty for anything
    // else, including dates that do not exist. For a birth date a two-digit year never lands in
    // the future.
    static std::string _clean_date(std::string_view value, const QDate& today, bool birth_date = false);
    // An element taken as entered: folded to the X12 character set, separators and control
    // characters removed (a blank where they stood between two words), blanks trimmed.
    static std::string _strip_separators(std::string_view value);
    // Box 24E pointer to SV107: letters A-L become 1-12, digits typed together ("1234") one
    // pointer each; parts separated by blanks, commas or colons become components; at most four.
    static std::string _convert_pointer(std::string_view pointer);

    static PersonName split_provider_name(std::string_view name, std::string_view empty_last);
    static PersonName split_subscriber_name(std::string_view last, std::string_view first,
                                            std::string_view full_name);

private:
    class ClaimFields;
    struct Line;

    using BillingIdentityOf = std::function<void(size_t, std::string& npi, std::string& tax_id, std::string& name)>;
    using ReadClaim = std::function<void(size_t, ClaimFields&)>;
    std::string write_batch(size_t count, const BillingIdentityOf& billing_identity, const ReadClaim& read_claim);
    void reset();
    void segment(std::initializer_list<std::string_view> elements);
    std::string control_number(int digits);
    std::string setting(const char* key, const char* fallback = "") const;

    void write_header();
    void write_submitter_and_receiver();
    void write_billing_provider(const ClaimFields& first_claim, ClaimIssues& issues);
    void write_claim(const ClaimFields& claim, ClaimIssues& issues);
    void write_subscriber(const ClaimFields& claim, bool self, ClaimIssues& issues);
    void write_patient(const ClaimFields& claim, std::string_view relationship, ClaimIssues& issues);
    void write_patient_address_and_birth(const ClaimFields& claim, ClaimIssues& issues);
    void write_providers(const ClaimFields& claim, const std::string& rendering_npi, ClaimIssues& issues);
    void write_other_payer(const ClaimFields& claim, ClaimIssues& issues);
    void write_service_line(const ClaimFields& claim, const Line& line, const std::string& rendering_npi,
                            ClaimIssues& issues);
    void write_trailer();
    // Whether the settings' identity fills what the claim's Box 33a, 25 and 33 leave empty.
    bool fills_from_settings(const ClaimFields& claim) const;
    std::string date_or_issue(std::string_view text, bool birth_date, const std::string& box, ClaimIssues& issues);

    Json m_settings;
    std::mt19937_64 m_random;

    // Generation state, reset by every generate_batch.
    std::string m_out;
    std::vector<ClaimIssues> m_issues;
    int m_segment_count = 0;
    int m_hl_count = 0;
    int m_billing_hl = 0;
    int m_st_segment_start = 0;
    QDateTime m_now;
    QDate m_today;
    std::string m_isa_control;
    std::string m_gs_control;
    std::string m_st_control;
    std::string m_taxonomy;
    std::string m_provider_taxonomy; // of the billing provider being written
};
