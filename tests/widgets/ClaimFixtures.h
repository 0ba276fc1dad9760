#pragma once

#include "common/Json.h"

#include <QFile>
#include <QString>

#include <string>

// Claims as the form saves them, for the export tests.
namespace claim_fixtures {

// The shared saved-form fixture.
inline Json form_fixture()
{
    QFile file(QStringLiteral(VERADESK_FIXTURES) + "/claim_form_saved.json");
    return file.open(QIODevice::ReadOnly) ? Json::parse(file.readAll().toStdString()) : Json::object();
}

// The saved claim with what a clearinghouse needs and the shared fixture lacks: NPIs whose check
// digits pass, ZIP+4 codes and the other payer's ID after the Box 9d plan name. Neither the
// scrubber nor the 837P writer finds an error in it.
inline Json complete_form()
{
    Json form = form_fixture();
    form["page1_0_33a_npi"] = "1093817462";
    for (const char* line : {"1", "2", "3"})
        form[std::string("page1_0_24j_") + line + "_provider_id_rendering_npi"] = "1467503128";
    form["page1_0_32a_npi"] = "1902837461";
    form["page1_0_32_service_facility_location_information_line3"] = "SPRINGFIELD, IL 62702-4411";
    form["page1_0_9d_other_insurance_plan_name_or_program_name"] = "AETNA CHOICE POS II 60054";
    return form;
}

} // namespace claim_fixtures
