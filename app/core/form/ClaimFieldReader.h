#pragma once

#include "Json.h"

#include <string>
#include <string_view>

// The claim-field bridge: answers a value for any reader key (scrubber, 837P, A/R ageing,
// reports, assistant keys; form ids; catalogue ids; box keys) from a claim's data map as the
// form saved it (form ids or catalogue ids) or as an imported claim carries it (box keys).
// Build one per claim; lookups are then cheap. The data map must outlive the reader.
class ClaimFieldReader final {
public:
    explicit ClaimFieldReader(const Json& data);
    ~ClaimFieldReader();

    // The key itself when the data holds non-empty text under it, otherwise the form's value(s)
    // for the same box, composed where the box is split on the form. Empty when nothing.
    std::string value(std::string_view key) const;

private:
    struct Impl;
    Impl* m_impl;
};
