/*
 * Builds the JSON object for a new patient in two variants that differ in field list and page
 * count.
 */
#include "records/NewPatientRecord.h"

#include "form/BlankForm.h"

Json NewPatientRecord::for_browser(const QString& name, Json fields)
{
    Json patient = Json::object();
    patient["name"] = name.toStdString();
    patient["pdfPath"] = BlankForm::file_name;
    patient["fields"] = std::move(fields);
    patient["pageCount"] = 2;
    return patient;
}

Json NewPatientRecord::for_form(const QString& name)
{
    Json patient = Json::object();
    patient["name"] = name.toStdString();
    patient["pdfPath"] = BlankForm::file_name;
    // An empty array, not an absent member; pageCount is left unset here.
    patient["fields"] = Json::array();
    return patient;
}
