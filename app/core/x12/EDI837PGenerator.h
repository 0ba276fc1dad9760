#pragma once

#include "common/Json.h"

#include <QDate>
#include <QDateTime>

#include <random>
#include <string>
#include <string_view>
#include <vector>

// Writes ANSI X12 837P professional claims (005010X222A1): one interchange with one functional
// group and one transaction set, one billing provider level (from the first claim) and one
// subscriber level per claim. Pure text: no files, no messages. Claims are maps whose `data`
// member holds box keys (box33a_billing_npi, box_24d_cpt_1, ...).
//
// Every element taken from user data is cleaned or stripped of the X12 separators (* : ^ ~)
// and of control characters, so no typed value can break the interchange.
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

    struct PersonName {
        std::string last;
        std::string first;
    };

    // sender_settings: sender_id, receiver_id, receiver_name, name, tax_id, contact_name, phone,
    // npi, taxonomy, address, city, state, zip. Anything that is not an object counts as empty.
    explicit EDI837PGenerator(const Json& sender_settings = Json::object());

    std::string generate_single(const Json& claim);
    // claims: a list of claim maps; anything else counts as an empty list.
    std::string generate_batch(const Json& claims);

    // Structural check of a finished interchange, and its element-by-element layout.
    static ValidationResult validate(const std::string& edi_content);
    static std::string to_human_readable(const std::string& edi_content);

    // Cleaning rules.
    // Upper case; keeps letters (accented ones too), digits, blanks, ".", "-" and "/"; cut to
    // max_len characters (no limit when negative); no blanks at either end.
    static std::string _clean(std::string_view value, int max_len = -1);
    // "$1,250" -> "1250.00"; anything that is not a number -> "0.00".
    static std::string _clean_num(std::string_view value);
    static std::string _clean_phone(std::string_view value);
    // Digits only: nine when there are nine or more, else five when there are five or more.
    static std::string _clean_zip(std::string_view value);
    // CCYYMMDD from M/D/YY, M/D/CCYY or CCYY-M-D; today for anything else, including dates
    // that do not exist. For a birth date a two-digit year never lands in the future.
    static std::string _clean_date(std::string_view value, const QDate& today, bool birth_date = false);
    // An element taken as entered: separators and control characters removed, blanks trimmed.
    static std::string _strip_separators(std::string_view value);
    // Box 24E pointer to SV107: letters A-L become 1-12; parts separated by blanks, commas or
    // colons become components; at most four.
    static std::string _convert_pointer(std::string_view pointer);

    // CLM01 of a claim: its Box 26 patient account number, cleaned; without one, its place in
    // the batch ("CLM000003"). With position 0 (no place) and no account: empty.
    static std::string claim_identifier(std::string_view patient_account, int position);

    static PersonName split_provider_name(std::string_view name, std::string_view empty_last);
    static PersonName split_subscriber_name(std::string_view last, std::string_view first,
                                            std::string_view full_name);

private:
    class ClaimFields;

    void reset();
    void segment(std::initializer_list<std::string_view> elements);
    std::string control_number(int digits);
    std::string setting(const char* key, const char* fallback = "") const;

    void write_header();
    void write_submitter_and_receiver();
    void write_billing_provider(const ClaimFields* first_claim);
    void write_claim(const ClaimFields& claim, int position);
    void write_providers(const ClaimFields& claim);
    void write_service_lines(const ClaimFields& claim);
    void write_trailer();

    Json m_settings;
    std::mt19937_64 m_random;

    // Generation state, reset by every generate_batch.
    std::string m_out;
    int m_segment_count = 0;
    int m_hl_count = 0;
    int m_billing_hl = 0;
    int m_claim_count = 0;
    int m_st_segment_start = 0;
    QDateTime m_now;
    QDate m_today;
    std::string m_isa_control;
    std::string m_gs_control;
    std::string m_st_control;
    std::string m_taxonomy;
    std::string m_settings_npi;
    std::string m_settings_city;
    std::string m_settings_state;
    std::string m_settings_zip;
};
