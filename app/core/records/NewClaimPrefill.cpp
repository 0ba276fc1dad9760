/*
 * Builds the starting values of a new claim from two sources and looks up a code's default fee.
 * from_last_claim picks the claim with the latest change stamp and copies out its nonblank patient
 * and insured boxes; from_practice lays the practice details out over the provider boxes. values
 * runs both and merges them by form id, the claim's values going in first. A box with nothing to
 * say is left out of the result instead of being stored as an empty string, and the merge relies
 * on that. default_fee stands apart and reads the practice's code list.
 */
#include "records/NewClaimPrefill.h"

#include "form/CalendarDate.h"
#include "form/PdfFieldMap.h"
#include "records/ClaimFormValues.h"

#include <QRegularExpression>

#include <string>
#include <vector>

namespace {

// Form ids of the patient's and insured's boxes. Box 8 and Box 10 describe this visit.
bool is_patient_box(const std::string& id)
{
    // The trailing underscore is part of the match: "page1_0_1_" takes the ids of Box 1 but not
    // those starting "page1_0_11_" or "page1_0_10_". A prefix without it would pull in boxes that
    // belong to the visit.
    static const char* const prefixes[] = {"page1_0_1_", "page1_0_1a_", "page1_0_2_", "page1_0_3_", "page1_0_4_",
                                           "page1_0_5_", "page1_0_6_", "page1_0_7_", "page1_0_9_", "page1_0_9a_",
                                           "page1_0_9b_", "page1_0_9c_", "page1_0_9d_", "page1_0_11_", "page1_0_11a_",
                                           "page1_0_11b_", "page1_0_11c_", "page1_0_11d_"};
    // rfind with position 0 can only match at the very start, so this is a starts-with test that
    // does not search the rest of the id.
    for (const char* prefix : prefixes)
        if (id.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// The ids are filtered once, on the first call, and keep the order of PdfFieldMap::all(). The
// returned reference stays valid for the rest of the run because the list is static.
const std::vector<std::string>& patient_box_ids()
{
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const auto& [id, position] : PdfFieldMap::all())
            if (is_patient_box(id))
                out.push_back(id);
        return out;
    }();
    return ids;
}

// A missing key and a value that is not a string both come back as empty text, so callers test for
// empty only.
std::string member(const Json& record, const char* key)
{
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only a JSON boolean true marks a template; the text "true" or the number 1 leaves the claim an
// ordinary one.
bool is_template(const Json& claim)
{
    const auto found = claim.find("is_template");
    return found != claim.end() && found->is_boolean() && found->get<bool>();
}

// When a claim last changed: updatedAt, else createdAt (ISO text, so it orders as text).
std::string changed_at(const Json& claim)
{
    // For both stamps the camel-case key is tried before the snake-case one. A claim with none of
    // the four gives empty text, which orders before any real stamp, so it wins only when no claim
    // in the list has one.
    std::string at = member(claim, "updatedAt");
    if (at.empty())
        at = member(claim, "updated_at");
    if (at.empty())
        at = member(claim, "createdAt");
    if (at.empty())
        at = member(claim, "created_at");
    return at;
}

// Empty text leaves the id out entirely, so contains() in values() means "has something to show".
void put(Json& values, const char* id, const QString& text)
{
    if (!text.isEmpty())
        values[id] = text.toStdString();
}

// Trims and upper-cases the same way default_fee treats the wanted code, so " j1885" and "J1885"
// meet. Anything but a string becomes empty, which never equals a wanted code.
std::string upper(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).trimmed().toUpper().toStdString()
                             : std::string();
}

} // namespace

Json NewClaimPrefill::from_last_claim(const Json& patient_claims)
{
    // Points into patient_claims instead of copying a claim; the caller's list outlives the call.
    const Json* last = nullptr;
    std::string last_at;
    if (patient_claims.is_array()) {
        for (const Json& claim : patient_claims) {
            if (!claim.is_object() || is_template(claim))
                continue;
            const std::string at = changed_at(claim);
            // Later in the list wins a tie: claims are stored in the order they were added.
            if (!last || at >= last_at) {
                last = &claim;
                last_at = at;
            }
        }
    }
    Json values = Json::object();
    if (!last)
        return values;
    // The choice is final: when the latest claim has no data object the result is empty, and no
    // older claim is tried.
    const auto data = last->find("data");
    if (data == last->end() || !data->is_object())
        return values;
    // ClaimFormValues turns the stored data into values keyed by form id, limited to the patient
    // boxes. The loop below then drops blanks and values that are not strings.
    const Json found = ClaimFormValues::values_for_inputs(*data, patient_box_ids());
    for (const std::string& id : patient_box_ids()) {
        const auto value = found.find(id);
        if (value != found.end() && value->is_string() && !value->get<std::string>().empty())
            values[id] = *value;
    }
    return values;
}

Json NewClaimPrefill::from_practice(const PracticeDetails& practice, const QDate& today)
{
    Json values = Json::object();
    // is_empty looks at name, address, NPI and tax id only, so a practice with just a phone number
    // fills no box at all.
    if (practice.is_empty())
        return values;
    put(values, "page1_0_25_federal_tax_id_number_ssn_ein", practice.tax_id);
    // The EIN box is ticked whenever there is a tax id; the details hold no sign of which kind of
    // number it is.
    if (!practice.tax_id.isEmpty())
        values["page1_0_25_ein_checkbox"] = "X";
    put(values, "page1_0_31_signature_of_physician_or_supplier", practice.name);
    // The date goes with the signature: without a name to sign, or with an invalid date, Box 31
    // gets no date.
    if (!practice.name.isEmpty() && today.isValid())
        put(values, "page1_0_31_date", CalendarDate::spaced(QStringLiteral("page1_0_31_date"), today));
    put(values, "page1_0_32_service_facility_location_information_line1", practice.name);
    put(values, "page1_0_32_service_facility_location_information_line2", practice.address);
    put(values, "page1_0_32_service_facility_location_information_line3", practice.city_line());
    put(values, "page1_0_32a_npi", practice.npi);
    put(values, "page1_0_33_billing_provider_info_line1", practice.name);
    put(values, "page1_0_33_billing_provider_info_line2", practice.address);
    put(values, "page1_0_33_billing_provider_info_line3", practice.city_line());
    // Keeps the digits only, to split the number over two boxes. "+1 (512) 555-0142" becomes
    // 15125550142, loses its leading 1, and gives area code "512" and number "555-0142".
    QString digits = practice.phone;
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('1')))
        digits.remove(0, 1);
    if (digits.size() == 10) {
        put(values, "page1_0_33_billing_provider_phone_area_code", digits.left(3));
        put(values, "page1_0_33_billing_provider_phone_number", digits.mid(3, 3) + QLatin1Char('-') + digits.mid(6));
    } else {
        // A number that does not come down to ten digits cannot be split reliably, so it goes as
        // typed into the number box and the area code stays out.
        put(values, "page1_0_33_billing_provider_phone_number", practice.phone);
    }
    put(values, "page1_0_33a_npi", practice.npi);
    // The check is needed here because put() would see "ZZ" alone as text worth storing.
    if (!practice.taxonomy.isEmpty())
        put(values, "page1_0_33b_2_other_id_number", QStringLiteral("ZZ") + practice.taxonomy);
    return values;
}

Json NewClaimPrefill::values(const Json& patient_claims, const PracticeDetails& practice, const QDate& today)
{
    Json values = from_last_claim(patient_claims);
    // Kept in a named variable because items() only refers to the object; looping over the items
    // of a temporary would leave that reference dangling.
    const Json provider = from_practice(practice, today);
    for (const auto& [id, value] : provider.items())
        if (!values.contains(id))
            values[id] = value;
    return values;
}

std::optional<Money> NewClaimPrefill::default_fee(const Json& custom_codes, const QString& code)
{
    // Blank text is turned away right after this, otherwise it would match list entries whose code
    // is missing or not a string.
    const std::string wanted = code.trimmed().toUpper().toStdString();
    if (wanted.empty() || !custom_codes.is_array())
        return std::nullopt;
    for (const Json& entry : custom_codes) {
        if (!entry.is_object() || upper(entry.value("code", Json())) != wanted)
            continue;
        // An entry without a type counts as CPT. A type that is present but not a string reads as
        // empty and is passed over, as is another kind of code with the same text; the search then
        // goes on.
        const std::string type = upper(entry.value("type", Json("CPT")));
        if (type != "CPT" && type != "HCPCS")
            continue;
        const auto fee = entry.find("fee");
        // The fee may be stored as a number or as text, and each has its own conversion. Any other
        // JSON type leaves the amount unset.
        std::optional<Money> amount;
        if (fee != entry.end() && fee->is_number())
            amount = Money::from_double(fee->get<double>());
        else if (fee != entry.end() && fee->is_string())
            amount = Money::parse(fee->get<std::string>());
        if (amount && amount->cents() > 0)
            return amount;
        // The first matching CPT or HCPCS entry decides. If its fee is missing, unreadable, zero
        // or negative, the answer is nothing, even when a later entry for the same code has a fee.
        return std::nullopt;
    }
    return std::nullopt;
}
