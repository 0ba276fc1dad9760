#include "records/NewPatientRecord.h"

Json NewPatientRecord::from_form(const std::string& name)
{
    Json patient = Json::object();
    patient["name"] = name;
    patient["pdfPath"] = kFormPdfName;
    patient["fields"] = Json::array();
    return patient;
}
