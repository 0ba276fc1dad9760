#pragma once

#include "common/Json.h"

#include <memory>
#include <string>
#include <string_view>

// The claim-field bridge: answers a value for any reader key (scrubber, 837P, A/R ageing,
// reports, assistant keys; form ids; catalogue ids; box keys) from a claim's data map as the
// form saved it (form ids or catalogue ids) or as an imported claim carries it (box keys).
// Build one per claim; lookups are then cheap. The data map must outlive the reader and must
// not change while the reader is in use. The reader never writes to the data.
//
// Composed values: amounts "150.00"; dates "MM/DD/YYYY"; names, city, state and ZIP split
// out of their lines; "M"/"F", "Y"/"N" and similar codes from pairs of check boxes; a Box 21
// row's two cells as one code "E11.9". Keys the form does not know answer the data's own text.
class ClaimFieldReader final {
public:
    explicit ClaimFieldReader(const Json& data);
    ~ClaimFieldReader();
    ClaimFieldReader(const ClaimFieldReader&) = delete;
    ClaimFieldReader& operator=(const ClaimFieldReader&) = delete;

    // The key itself when the data holds non-blank text under it, otherwise the form's value(s)
    // for the same box, composed where the box is split on the form. Empty when nothing.
    std::string value(std::string_view key) const;

    // The data's own text under a key, without looking at other keys ("" when absent).
    std::string raw(std::string_view key) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
