#include "form/HeaderCarrierFields.h"

const std::vector<HeaderCarrierField>& HeaderCarrierFields::all()
{
    // The inputs stand 14 points apart, one per line of the carrier block. The catalogue's
    // name entry keeps the taller rectangle it has always been stored with.
    static const std::vector<HeaderCarrierField> fields = {
        {"page1_0_header_carrier_name", "_header_carrier_name", "CarrierName", "Carrier Name",
         374, 16, 210, 12, true, 374, 20, 210, 15},
        {"page1_0_header_carrier_address", "_header_carrier_address", "CarrierAddress", "Carrier Address",
         374, 30, 210, 12, false, 0, 0, 0, 0},
        {"page1_0_header_carrier_city_state_zip", "_header_carrier_city_state_zip", "CarrierCityStateZip",
         "Carrier City/State/ZIP", 374, 44, 210, 12, false, 0, 0, 0, 0},
        {"page1_0_header_carrier_id", "_header_carrier_id", "CarrierID", "Carrier ID",
         374, 58, 210, 12, false, 0, 0, 0, 0},
    };
    return fields;
}
