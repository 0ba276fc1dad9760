#pragma once

#include "common/Json.h"

#include <QString>

// The record a new patient is stored as; the store adds its id and time stamps.
class NewPatientRecord final {
public:
    // "New Patient" in the browser: the blank form's field list and its two pages.
    static Json for_browser(const QString& name, Json fields);
    // A patient created by saving the blank form: no field list yet.
    static Json for_form(const QString& name);
};
