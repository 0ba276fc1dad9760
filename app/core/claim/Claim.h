#pragma once

#include "claim/ClaimAmount.h"
#include "claim/ClaimDate.h"
#include "claim/ClaimParty.h"
#include "claim/ServiceLine.h"

#include <array>
#include <string>

// One claim, typed: every box of the CMS-1500 under its meaning, read once from the stored
// record by ClaimCodec (which alone knows the keys a record may hold them under). Text is as the
// claim-field bridge answers it; dates and amounts read through their one rule.
struct Claim {
    static constexpr int kLines = 6;
    static constexpr int kDiagnoses = 4;

    struct Payer {
        std::string name;         // the carrier block at the top of the form
        std::string street;
        std::string city_state_zip;
        std::string payer_id;
        std::string insurance_type; // Box 1: "Medicare", "Group Health Plan", ...
    };
    // Box 6, 10, 11d, 20, 27, 22, 19.
    struct Condition {
        std::string relationship;   // Box 6 as the 837P codes it: 18 self, 01 spouse, 19 child, G8 other
        std::string employment;     // Box 10a-c: "Y", "N" or empty
        std::string auto_accident;
        std::string auto_accident_state;
        std::string other_accident;
        std::string claim_codes;    // Box 10d
        std::string other_plan;     // Box 11d
        std::string outside_lab;    // Box 20
        ClaimAmount outside_lab_charges;
        std::string accept_assignment; // Box 27
        std::string resubmission_code; // Box 22
        std::string original_reference;
        std::string additional_info;   // Box 19
        std::string patient_signature; // Box 12, 13
        std::string insured_signature;
    };
    struct Dates {
        ClaimDate signed_on;        // Box 12
        ClaimDate current_illness;  // Box 14
        ClaimDate other;            // Box 15
        ClaimDate unable_from;      // Box 16
        ClaimDate unable_to;
        ClaimDate hospital_from;    // Box 18
        ClaimDate hospital_to;
        ClaimDate provider_signed;  // Box 31
    };
    struct Provider {
        std::string name;           // as typed, with title and credentials
        std::string qualifier;      // Box 17 qualifier (DN, DK, DQ)
        std::string other_id;
        std::string npi;

        PersonName name_parts() const { return PersonName::of_provider(name); }
    };
    struct Billing {
        std::string name;           // Box 33 line 1
        std::string street;         // line 2
        std::string city_state_zip; // line 3
        std::string phone;
        std::string npi;            // 33a
        std::string other_id;       // 33b (taxonomy)
        std::string tax_id;         // Box 25
        std::string tax_id_type;    // "SSN" or "EIN"
        std::string signature;      // Box 31
    };
    struct Facility {
        std::string name;           // Box 32 line 1
        std::string street;
        std::string city_state_zip;
        std::string npi;            // 32a
        std::string other_id;       // 32b
    };
    struct Totals {
        ClaimAmount charges;        // Box 28
        ClaimAmount paid;           // Box 29
        ClaimAmount balance;        // Box 30
    };
    // The record's own members and the boxes that name the claim.
    struct Identifiers {
        std::string record_id;      // "id"
        std::string record_name;    // "name"
        std::string patient_id;     // "templateId"
        std::string account;        // Box 26
        std::string prior_authorization; // Box 23
    };

    ClaimParty patient;
    ClaimParty insured;
    ClaimParty other_insured;
    Payer payer;
    Condition condition;
    Dates dates;
    std::array<std::string, kDiagnoses> diagnoses; // Box 21 A to D: "E11.9"
    std::array<ServiceLine, kLines> lines;
    Provider referring;
    Billing billing;
    Facility facility;
    Totals totals;
    Identifiers identifiers;

    // The lines' charges summed in cents.
    Money line_charges() const
    {
        Money sum;
        for (const ServiceLine& line : lines)
            sum += line.charges.or_zero();
        return sum;
    }
};
