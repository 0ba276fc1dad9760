#pragma once

#include "claim/ClaimDate.h"
#include "claim/PersonName.h"

#include <string>

// A person on a claim: the patient (Box 2, 3, 5), the insured (Box 1a, 4, 7, 11) or the other
// insured (Box 9). Boxes a party has no place for on the form stay empty.
struct ClaimParty {
    std::string name;       // "Last, First MI" as typed
    ClaimDate birth_date{std::string(), DateKind::Birth};
    std::string sex;        // "M", "F" or empty
    std::string street;
    std::string city;
    std::string state;
    std::string zip;
    std::string phone;      // "(555) 123-4567"
    std::string member_id;  // Box 1a for the insured, 9a for the other insured
    std::string group;      // Box 11 policy group or FECA number
    std::string employer;   // Box 11b, 9c
    std::string plan_name;  // Box 11c, 9d

    PersonName name_parts() const { return PersonName::of_person(name); }
};
