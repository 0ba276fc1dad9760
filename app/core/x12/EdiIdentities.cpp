/*
 * Fills in the identities of an export in a fixed order of preference: the saved setting, then the
 * default taxonomy or the claim's own boxes. Keys without a fallback, such as the receiver's, stay
 * empty when not saved.
 */
#include "x12/EdiIdentities.h"

#include "common/JsonText.h"
#include "form/ClaimFieldReader.h"

namespace {

const char* const kDefaultTaxonomy = "207Q00000X";

} // namespace

const std::array<const char*, 7>& EdiIdentities::keys()
{
    static const std::array<const char*, 7> list = {"sender_id",       "sender_name", "sender_tax_id", "sender_npi",
                                                    "sender_taxonomy", "receiver_id", "receiver_name"};
    return list;
}

Json EdiIdentities::initial(const Json& saved, const Json& form_values)
{
    Json identities = Json::object();
    for (const char* key : keys())
        identities[key] = JsonText::member_string(saved, key);
    if (identities["sender_taxonomy"].get_ref<const std::string&>().empty())
        identities["sender_taxonomy"] = kDefaultTaxonomy;

    // Static, so that the reader gets an object that outlives it when the form values are not an
    // object.
    static const Json no_values = Json::object();
    const ClaimFieldReader reader(form_values.is_object() ? form_values : no_values);
    // A saved value wins. Otherwise the form id is tried first and the box key only when that
    // gives nothing; the result may still be empty.
    auto from_claim = [&](const char* key, const char* reader_key, const char* box_key) {
        if (!identities[key].get_ref<const std::string&>().empty())
            return;
        std::string value = reader.value(reader_key);
        if (value.empty())
            value = reader.value(box_key);
        identities[key] = value;
    };
    from_claim("sender_npi", "_33a_npi", "box_33a_npi");
    from_claim("sender_name", "_33_billing_provider_name", "box_33_billing_provider_name");
    from_claim("sender_tax_id", "_25_federal_tax_id", "box_25_federal_tax_id");
    return identities;
}
