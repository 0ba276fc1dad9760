#pragma once

#include "common/Json.h"

#include <QString>

// The patient's name a claim carries in Box 2, for naming the claim and its patient on save:
// Box 2 as the claim holds it (ClaimCodec, under any of the box's keys), else the first value
// under a key naming the patient's name ("_2_patient" and "name", then "patient" and "name").
// Trimmed; empty when the claim has none.
class ClaimPatientName final {
public:
    static QString from_form_data(const Json& data);
};
