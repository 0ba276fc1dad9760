/*
 * Reads the practice section of the settings into plain trimmed text and gives it back as a city
 * line or as JSON. from_settings pulls the members out one by one through member(), which copes
 * with missing and non-text values, and afterwards swaps the old sample practice for an empty one.
 * Callers then ask is_empty() whether there is a practice to show.
 */
#include "records/PracticeDetails.h"

namespace {

// Strings are trimmed; a missing key, a null or a section that is no object gives empty text.
// Other values are written out as JSON, so a zip stored as the number 78701 still reads "78701".
QString member(const Json& section, const char* key)
{
    if (!section.is_object())
        return QString();
    const auto found = section.find(key);
    if (found == section.end() || found->is_null())
        return QString();
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>()).trimmed();
    return QString::fromStdString(found->dump());
}

// The sample practice older settings files carry (written from the old built-in defaults).
bool is_written_sample(const PracticeDetails& details)
{
    // Both name and address must match exactly. A practice that shares only one of them is kept as
    // the user's own.
    return details.name == QLatin1String("Dirirura Rividav Adavev")
        && details.address == QLatin1String("100 Medical Center Drive, Suite 200");
}

} // namespace

PracticeDetails PracticeDetails::from_settings(const Json& section)
{
    PracticeDetails details;
    details.name = member(section, "name");
    details.domain = member(section, "domain");
    details.address = member(section, "address");
    details.city = member(section, "city");
    details.state = member(section, "state");
    details.zip = member(section, "zip");
    details.phone = member(section, "phone");
    details.fax = member(section, "fax");
    details.email = member(section, "email");
    details.npi = member(section, "npi");
    details.tax_id = member(section, "tax_id");
    details.taxonomy = member(section, "taxonomy");
    // The test needs the members filled in first. On a match everything is dropped, the members
    // not compared included, so no part of the sample shows up elsewhere.
    if (is_written_sample(details))
        return PracticeDetails();
    return details;
}

bool PracticeDetails::is_empty() const
{
    // City, state, zip, phone and the other members do not count: a section holding only those is
    // still empty.
    return name.isEmpty() && address.isEmpty() && npi.isEmpty() && tax_id.isEmpty();
}

QString PracticeDetails::city_line() const
{
    // Separators are added only after something is already there. City, state and zip give
    // "Austin, TX 78701", state and zip alone "TX 78701", city and zip "Austin 78701", and nothing
    // at all an empty line.
    QString line = city;
    if (!state.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + state;
    if (!zip.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + zip;
    return line;
}

Json PracticeDetails::to_json() const
{
    // Each inner list is a pair starting with a string, which makes the JSON library build an
    // object and not an array. Domain, fax and email are included too, and members that were not
    // given appear as empty strings.
    return Json{{"name", name.toStdString()},   {"address", address.toStdString()}, {"city", city.toStdString()},
                {"state", state.toStdString()}, {"zip", zip.toStdString()},         {"phone", phone.toStdString()},
                {"npi", npi.toStdString()},     {"tax_id", tax_id.toStdString()},   {"taxonomy", taxonomy.toStdString()},
                {"domain", domain.toStdString()}, {"fax", fax.toStdString()},       {"email", email.toStdString()}};
}
