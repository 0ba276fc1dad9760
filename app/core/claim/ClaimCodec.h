#pragma once

#include "claim/Claim.h"
#include "common/Json.h"

// Reads a stored claim into a Claim and writes a Claim back: the one place that knows under which
// keys a record holds each box (form ids, catalogue ids when the form worked from the catalogue,
// the readers' box keys of imported claims) and how the form splits a box into cells.
//
// Writing changes only the boxes whose meaning differs from what the record holds (an amount of
// the same cents or a date of the same day is left as it is written), under the keys the record
// already holds the box by; a box the record does not hold goes into the form's own cells (form
// ids or catalogue ids, as the record has them), or under the reader's key on a record of box
// keys. Every other member, known or not, keeps its value and its place.
class ClaimCodec final {
public:
    // A stored claim record: {"id", "templateId", "name", "data": {...}, ...}.
    static Claim read(const Json& record);
    static void write(const Claim& claim, Json& record);

    // A claim's data map alone (the boxes, without the record's own members).
    static Claim read_data(const Json& data);
    static void write_data(const Claim& claim, Json& data);
};
