/*
 * Turns stored claims into claim maps once, at construction, and later writes the interchange from
 * them; the first record's form values are kept because the sender's address is read from them.
 */
#include "x12/EdiBatch.h"

#include "x12/EDI837PGenerator.h"
#include "x12/EdiBatchSelection.h"
#include "x12/EdiClaimTranslator.h"

#include <vector>

EdiBatch::EdiBatch(const Json& records)
{
    if (!records.is_array())
        return;
    std::vector<Json> values;
    values.reserve(records.size());
    for (const auto& record : records)
        values.push_back(EdiBatchSelection::form_values_of(record));
    if (!values.empty())
        m_first_form_values = values.front();
    // Taken only once the vector is full, so its growth cannot move what they point to.
    std::vector<const Json*> pointers;
    pointers.reserve(values.size());
    for (const Json& v : values)
        pointers.push_back(&v);
    m_claims = EdiClaimTranslator::build_claim_dicts(pointers);
}

std::string EdiBatch::write(const Json& identities) const
{
    EDI837PGenerator writer(EdiClaimTranslator::sender_settings(identities, m_first_form_values));
    return writer.generate_batch(m_claims);
}
