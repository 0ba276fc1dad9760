#pragma once

#include "common/Json.h"

#include <QString>

// The practice's own details as the user gave them in Form Setup (the settings' "practice"
// section): what report headers, statements and a new claim's provider boxes show. The sample
// practice that earlier versions wrote as the default is no practice of the user's and reads
// as empty, so nothing prints an invented practice.
struct PracticeDetails {
    QString name;
    QString domain;
    QString address;
    QString city;
    QString state;
    QString zip;
    QString phone;
    QString fax;
    QString email;
    QString npi;
    QString tax_id;
    QString taxonomy;

    static PracticeDetails from_settings(const Json& practice_section);
    // True when the user gave none of the details that identify the practice.
    bool is_empty() const;
    // "City, ST ZIP" with what is given.
    QString city_line() const;
    // The members as text (the report header's map): name, address, city, state, zip, phone,
    // npi, tax_id, taxonomy.
    Json to_json() const;
};
