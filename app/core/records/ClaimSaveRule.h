#pragma once

#include "common/Json.h"

#include <QSet>
#include <QString>

#include <string>

// What the claim form writes when the clerk saves: which record, under which name and filed
// under which patient. The form supplies what it holds (the Box 2 name, the open claim and
// patient, the data to store, the names already taken); asking, dialogs and widget state stay
// with the form.
class ClaimSaveRule final {
public:
    // "Save as New Record": named after Box 2, else the open claim, else (no claim open) the
    // patient, else "New Claim", with the first free counter; filed under the patient.
    static Json new_claim(const QString& box2_name, const Json& open_claim, const Json& patient, const Json& data,
                          const QSet<QString>& taken);

    // "Update/Save Record" with no claim open: "Claim N" after the patient's N - 1 claims.
    static Json numbered_claim(int patient_claim_count, const std::string& patient_id, const Json& data);

    // The members an update of the open claim changes: its data, and its patient when the claim
    // was filed under another one (its patient was deleted and recreated while it was open).
    static Json update_changes(const Json& open_claim, const std::string& patient_id, const Json& data);

    // The open claim as it stands after the store took the update (`stored` is the store's
    // answer). A claim filed under no patient is filed under `patient_id` in memory, unless that
    // is empty (the blank form).
    static Json after_update(Json open_claim, const Json& data, const Json& stored, const std::string& patient_id);

    // The update found no such claim in the store (deleted meanwhile, or never stored): the work
    // is kept as a new claim named after the open one (else "New Claim") with the first free
    // counter, filed under the patient, else where the open claim was filed.
    static Json replacement_for_missing(const Json& open_claim, const std::string& patient_id, const Json& data,
                                        const QSet<QString>& taken);

    // "Save as Template": the name offered, "Template - " and the open claim's name, else the
    // patient's, else "Template"; and the record stored under the name the clerk gave.
    static QString suggested_template_name(const Json& open_claim, const Json& patient);
    static Json template_claim(const QString& name, const std::string& patient_id, const Json& data);

    // The names the given claims carry (an array of claim records).
    static QSet<QString> names_of(const Json& claims);
};
