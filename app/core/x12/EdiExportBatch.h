#pragma once

#include "common/Json.h"

#include <string>
#include <vector>

// One 837P export of stored claims, for every caller that writes a file of them (the command
// line, scripts): the claims translated, checked by the writer, and those the clearinghouse
// would reject held back unless forced.
class EdiExportBatch final {
public:
    struct HeldBack {
        std::string record_id;
        std::string claim_id; // CLM01
        std::vector<std::string> errors;
    };

    struct Result {
        std::string edi;                      // empty when no claim is left to write
        std::vector<std::string> written_ids; // stored ids of the claims in `edi`, in order
        std::vector<HeldBack> held_back;
    };

    // records: stored claims in export order (see EdiBatchSelection); identities: the
    // settings' "edi" section. The sender's address and phone come from the first claim.
    static Result build(const Json& records, const Json& identities, bool force = false, bool test_file = false);
    // The same over stored claims in place (EdiBatchSelection::claims_for_batch_in_place): a
    // year's batch is read where the store holds it, never copied.
    static Result build(const std::vector<const Json*>& records, const Json& identities, bool force = false,
                        bool test_file = false);
    // The writer's claim maps of stored claims, in order, each carrying its stored `id`;
    // first_form_values (when given) gets the first claim's form values.
    static Json translate(const Json& records, Json* first_form_values = nullptr);
    // The same, for stored claims given in place whose form values are already taken
    // (values[i] is EdiBatchSelection::form_values_of(*records[i])): nothing is copied again.
    static Json translate(const std::vector<const Json*>& records, const std::vector<Json>& values);
};
