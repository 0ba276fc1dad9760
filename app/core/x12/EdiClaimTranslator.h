#pragma once

#include "common/Json.h"
#include "x12/EdiClaim.h"

#include <vector>

// Turns the claim form's values into what the 837P writer reads: the claim map with its box
// keys, and the writer's sender settings. The form's values are read through the claim-field
// bridge, so a claim as the form saves it (form ids), as the catalogue fallback saves it
// (catalogue ids) or as an import carries it (box keys) gives the same claim.
class EdiClaimTranslator final {
public:
    // {"data": ClaimData in box keys}. Non-text form values count as empty (numbers as their text).
    static Json build_claim_dict(const Json& form_values);
    // build_claim_dict of every claim's form values, in order, as one list. A large batch is
    // translated by several threads at once; the claims are independent of each other.
    static Json build_claim_dicts(const std::vector<const Json*>& form_values);

    // What the writer reads of build_claim_dict's map, by slot, without building the map: the
    // writer gives the same interchange from either.
    static EdiClaim translate_claim(const Json& form_values);
    // translate_claim of every claim's form values, in order, by several threads as above.
    static std::vector<EdiClaim> translate_claims(const std::vector<const Json*>& form_values);

    // The writer's sender settings from the saved identities (section "edi": sender_id,
    // sender_name, sender_tax_id, sender_npi, sender_taxonomy, receiver_id, receiver_name) and
    // the claim's Box 33 address.
    static Json sender_settings(const Json& identities, const Json& form_values);
};
