#pragma once

#include "common/Json.h"

#include <string>
#include <vector>

// How a claim's data meets the form's inputs when a claim is opened and saved again. Claims
// hold their values under form ids, catalogue ids (a form that worked from the fixed
// catalogue) or the readers' box keys (imported claims: "_2_patient_s_name",
// "_28_total_dollars", "box24d_cpt_1", ...). The form shows all of them and writes its own ids.
class ClaimFormValues final {
public:
    // The value each input shows: the data's own value under the input's id when it holds
    // one, otherwise what the claim holds for the same box under another key, taken apart
    // where the form splits the box: an amount into dollars and cents, a code "E11.9" into the
    // two Box 21 cells, a name's parts into "Last, First MI", a city, state and ZIP into one
    // line, an area code and number, a check-box code ("M", "Y") into a tick, a service date
    // into the spaced Box 24A cells. Ids without a value are absent from the answer.
    static Json values_for_inputs(const Json& data, const std::vector<std::string>& input_ids);

    // The data to store when the form saves over a claim's data: the form's values in input
    // order, then, in stored order, every stored key whose box the form has no input for
    // (keys of no box at all included). Keys of boxes the form holds are dropped, so no stale
    // copy of a value outlives the clerk's edit of it.
    static Json merged_for_save(const Json& stored_data, const Json& form_data);
};
