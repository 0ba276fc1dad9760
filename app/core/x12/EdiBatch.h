#pragma once

#include "common/Json.h"

#include <string>

// A batch 837P of stored claims, as the export dialog and veradesk-cli write it: every claim's
// form values translated for the writer, and the sender taken from the identities and the
// first claim's Box 33 address.
class EdiBatch final {
public:
    // records: stored claims, already chosen and ordered (EdiBatchSelection).
    explicit EdiBatch(const Json& records);

    bool empty() const { return m_claims.empty(); }
    std::size_t size() const { return m_claims.size(); }
    // The claim maps the writer reads, in order.
    const Json& claims() const { return m_claims; }
    // The first claim's form values ({} for an empty batch).
    const Json& first_form_values() const { return m_first_form_values; }

    // The interchange. identities: the "edi" members (EdiIdentities).
    std::string write(const Json& identities) const;

private:
    Json m_claims = Json::array();
    Json m_first_form_values = Json::object();
};
