#pragma once

#include "common/Json.h"
#include "store/ClaimQueries.h"
#include "billing/PostingsReader.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The stored claims as the answers about the practice's data read them, each read through the
// claim-field bridge once: the store's claim queries over the list, each claim's box values
// and its billing figures for the receivables. The claim list must outlive the object and must
// not change while it is used (DatabasePracticeData makes a new one whenever the list changes).
class PracticeClaims final {
public:
    explicit PracticeClaims(const Json& claims);
    PracticeClaims(const PracticeClaims&) = delete;
    PracticeClaims& operator=(const PracticeClaims&) = delete;

    const ClaimQueries& queries() const { return m_queries; }
    // The claim at a position of the list as the answers read it: its id, name and createdAt
    // as stored, and a data map holding the box keys below whose bridge values are not empty
    // (so a key that is missing reads as empty text): claim_keys(), and of each service line its
    // charges and procedure code and, when it has a code, the line's other keys.
    const Json& bridged(std::size_t position) const { return m_bridged[position]; }
    // Those claims at the positions, as a list.
    Json bridged_list(const std::vector<std::size_t>& positions) const;
    // Whether the claim's Box 21 codes, read whole through the bridge, hold a diagnosis code
    // (as ClaimQueries::normalized_diagnosis gives it), by the diagnosis search's rule.
    bool bridged_diagnosis_holds(std::size_t position, const std::string& wanted) const;
    // The billing figures of the claims in the list (objects only), in list order.
    const std::vector<PostingsReader::BilledClaim>& billed() const { return m_billed; }

    // The box keys of one service line, and of all six.
    struct ServiceLineKeys {
        std::string pos;
        std::string code;
        std::array<std::string, 4> modifiers;
        std::string charges;
        std::string units;
        std::string date; // Box 24A "from"
    };
    static const std::array<ServiceLineKeys, 6>& service_lines();
    // The twelve diagnosis slots, box21_a_icd to box21_l_icd.
    static const std::array<std::string, 12>& diagnosis_slots();
    // The box keys of the claim outside its service lines.
    static const std::vector<std::string>& claim_keys();
    // One claim read so.
    static Json bridged_claim(const Json& claim);

private:
    ClaimQueries m_queries;
    std::vector<Json> m_bridged;
    std::vector<std::vector<std::string>> m_diagnoses; // Box 21 codes, upper-cased and trimmed
    std::vector<PostingsReader::BilledClaim> m_billed;
};
