#pragma once

#include "common/Json.h"

#include <string>
#include <vector>

// Which stored claims a batch 837P export holds, in which order: every claim that is not a
// template and has not been sent yet (unless the claims sent before are asked for too), patient
// by patient in the patient browser's order (names A to Z, equal names in stored order), each
// patient's claims oldest first. Claims whose patient is gone follow, in stored order.
class EdiBatchSelection final {
public:
    // The status a claim gets once a file holding it has been written.
    static constexpr const char* kSubmitted = "Submitted";

    static Json claims_for_batch(const Json& patients, const Json& records, bool include_sent = false);
    // The same claims, in the same order, as pointers into `records` (which must outlive them):
    // how many a batch holds is known without copying a year of claims.
    static std::vector<const Json*> claims_for_batch_in_place(const Json& patients, const Json& records,
                                                              bool include_sent = false);
    // Whether a file holding the claim has been written (its status is "Submitted").
    static bool was_sent(const Json& record);
    // The claims with the given ids, in the order given (an id named twice counts once). Ids
    // that no stored claim has are added to *unknown.
    static Json claims_with_ids(const Json& records, const std::vector<std::string>& ids,
                                std::vector<std::string>* unknown);
    // A claim's form values: its data map, or its older "fields" map when the data is empty.
    static Json form_values_of(const Json& record);
};
