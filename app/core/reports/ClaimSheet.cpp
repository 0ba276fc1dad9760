/*
 * Reads claims in place: the sheet keeps pointers into the caller's array and builds a field
 * reader for a claim the first time one of its values is asked for. Box values go through that
 * reader, while member() and has_member() look at the claim object itself, outside its data.
 */
#include "reports/ClaimSheet.h"

#include "form/BoxFieldTable.h"
#include "form/ClaimFieldReader.h"
#include "reports/ReportFormat.h"

namespace {

const Json& empty_object()
{
    // Static because data_of returns a reference, which must stay valid after the call when a
    // claim has no data object.
    static const Json empty = Json::object();
    return empty;
}

const Json& data_of(const Json& claim)
{
    if (claim.is_object()) {
        const auto it = claim.find("data");
        if (it != claim.end() && it->is_object())
            return *it;
    }
    return empty_object();
}

std::string text_of(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return std::string();
    // Numbers and booleans become their JSON text, so the number 12 gives "12".
    return value.dump();
}

} // namespace

ClaimSheet::ClaimSheet(const Json& claims)
{
    if (claims.is_array()) {
        m_claims.reserve(claims.size());
        for (const Json& claim : claims)
            m_claims.push_back(&claim);
    }
    m_readers.resize(m_claims.size());
}

// Defined here, where ClaimFieldReader is complete, because unique_ptr needs the full type to
// delete it.
ClaimSheet::~ClaimSheet() = default;

const ClaimFieldReader& ClaimSheet::reader(size_t index) const
{
    auto& slot = m_readers[index];
    // Const calls fill this cache, so reading one sheet from several threads needs a lock.
    if (!slot)
        slot = std::make_unique<ClaimFieldReader>(data_of(*m_claims[index]));
    return *slot;
}

std::string ClaimSheet::value(size_t index, std::string_view key) const
{
    return reader(index).value(key);
}

std::string ClaimSheet::first_of(size_t index, std::initializer_list<std::string_view> keys) const
{
    for (std::string_view key : keys) {
        std::string found = value(index, key);
        if (!found.empty())
            return found;
    }
    return std::string();
}

bool ClaimSheet::has(size_t index, std::string_view key) const
{
    // Presence alone counts: a key held with an empty value still answers true.
    const Json& data = data_of(*m_claims[index]);
    if (data.contains(key))
        return true;
    const BoxBinding* binding = BoxFieldTable::binding(key);
    if (!binding)
        return false;
    for (const BoxCell* cell : binding->cells) {
        if (data.contains(cell->form_id) || (!cell->catalogue_id.empty() && data.contains(cell->catalogue_id)))
            return true;
    }
    return false;
}

std::string ClaimSheet::member(size_t index, const char* name) const
{
    const Json& claim = *m_claims[index];
    if (!claim.is_object())
        return std::string();
    const auto it = claim.find(name);
    return it == claim.end() ? std::string() : text_of(*it);
}

bool ClaimSheet::has_member(size_t index, const char* name) const
{
    const Json& claim = *m_claims[index];
    // contains() has to come before claim[name], because operator[] on a const object requires the
    // key to exist.
    return claim.is_object() && claim.contains(name) && !claim[name].is_null();
}

long long ClaimSheet::total_cents(size_t index) const
{
    return ReportFormat::cents_or_zero(value(index, "box28_total_charge"));
}

long long ClaimSheet::line_cents(size_t index, int line) const
{
    return ReportFormat::cents_or_zero(value(index, "box24f_charges_" + std::to_string(line)));
}
