#pragma once

#include "common/Json.h"
#include "rules/ScrubFinding.h"
#include "x12/EDI837PGenerator.h"

#include <QDate>

#include <string>
#include <utility>
#include <vector>

// Which claims of an 837P export leave and why the others are held back: the one decision the
// export dialog and veradesk-cli export837 both take. A claim stays back when the scrubber or
// the 837P writer finds an error in it (what a clearinghouse rejects), unless the export is
// forced. Every claim that leaves carries its own claim number (CLM01) and line item control
// numbers, which the store keeps with it once the file is written.
class ExportGate final {
public:
    // A claim offered for export: a stored record, or {"data": form values} for a claim not
    // stored (the open form's).
    struct Offer {
        Json record;
        std::string label; // how the user knows the claim ("Claim i+1" when empty)
    };

    struct HeldBack {
        std::size_t index = 0; // in the offers
        std::string record_id;
        std::string label;
        std::string claim_number;
        std::vector<ScrubFinding> errors; // the scrubber's, then the writer's about other boxes
    };

    struct Options {
        bool force = false; // every claim leaves, errors and all
        bool test_file = false; // ISA15 "T"
        QDate today;        // the day dates are checked against; invalid: the real day
    };

    struct Decision {
        std::string edi;                  // the interchange of the claims that leave ("" when none)
        std::vector<std::size_t> leaving; // offer indexes, in order
        std::vector<HeldBack> held_back;  // in offer order
        std::vector<std::string> claim_numbers; // CLM01 of every offer
        std::vector<EDI837PGenerator::ClaimIssues> issues; // the writer's findings on `edi`'s claims
        // For every stored claim in `edi`, in order: its id and the members it takes once the
        // file is written (status Submitted, claim number, line item control numbers).
        std::vector<std::pair<std::string, Json>> marks;
    };

    // offers: the export in order; stored_records: every claim of the store (claim numbers are
    // unique among them); identities: the settings' "edi" section.
    static Decision decide(const std::vector<Offer>& offers, const Json& stored_records, const Json& identities,
                           const Options& options);

    // Offers of stored records, labelled "name (id)".
    static std::vector<Offer> offers_of(const Json& records);

    // "N of M claims have errors ..." then each claim held back with its first errors, at most
    // kClaimsListed claims and kErrorsListed errors each.
    static std::string summary(const std::vector<HeldBack>& held_back, std::size_t claim_count);

    // One error as a line: "Box 3 - Patient Date of Birth: ..." (the scrubber's),
    // "Box 33a: billing provider NPI is missing" (the writer's, which name their box).
    static std::string line_of(const ScrubFinding& error);
    // The heading of the writer's findings.
    static constexpr const char* kWriterField = "837P";

    static constexpr std::size_t kClaimsListed = 10;
    static constexpr std::size_t kErrorsListed = 3;
};
