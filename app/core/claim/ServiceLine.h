#pragma once

#include "claim/ClaimAmount.h"
#include "claim/ClaimDate.h"

#include <array>
#include <string>

// One service line of Box 24 (A to J and the shaded supplemental line above it).
struct ServiceLine {
    ClaimDate from;
    ClaimDate to;
    std::string place_of_service;
    std::string emergency;
    std::string procedure;               // CPT/HCPCS
    std::array<std::string, 4> modifiers;
    std::string diagnosis_pointer;       // as typed: "AB", "1,3"
    ClaimAmount charges;
    std::string units;
    std::string epsdt;
    std::string id_qualifier;
    std::string rendering_id;            // the shaded half of 24J
    std::string rendering_npi;
    std::string supplemental;

    // A line counts when it names a procedure or bills something.
    bool empty() const { return procedure.empty() && charges.empty() && from.empty(); }
};
