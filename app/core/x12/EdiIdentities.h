#pragma once

#include "common/Json.h"

#include <array>

// The sender and receiver identities of an 837P export, as the export dialog shows them first
// and as veradesk-cli uses them: the saved "edi" settings; the default taxonomy when none is
// saved; and, for the practice's name, NPI and tax id still empty, the claim's own Box 33,
// Box 33a and Box 25.
class EdiIdentities final {
public:
    // The members of the "edi" settings section, in the section's order.
    static const std::array<const char*, 7>& keys();
    // saved: the "edi" section (anything but an object counts as empty); form_values: the claim
    // the fallbacks are read from. Every key of keys() is present, as text.
    static Json initial(const Json& saved, const Json& form_values);
};
