/*
 * Finds the text a claim shows for a browser column. The constructor picks the claim's data map
 * and indexes its keys; each lookup then tries several spellings of the column's key against that
 * index and turns to a ClaimFieldReader only when all of them come up empty. The index and the
 * reader work on the claim's own data, so the claim must stay alive and unchanged while the lookup
 * is in use.
 */
#include "form/ClaimCellLookup.h"

#include "common/JsonText.h"
#include "form/ClaimFieldReader.h"

namespace {

// data_of() returns a reference, so the empty result needs an object that outlives the call.
const Json& empty_object()
{
    static const Json empty = Json::object();
    return empty;
}

std::string_view without_leading_underscores(std::string_view id)
{
    while (!id.empty() && id.front() == '_')
        id.remove_prefix(1);
    return id;
}

} // namespace

const Json& ClaimCellLookup::data_of(const Json& claim)
{
    if (!claim.is_object())
        return empty_object();
    auto data = claim.find("data");
    if (data != claim.end() && data->is_object() && !data->empty())
        return *data;
    auto fields = claim.find("fields");
    if (fields != claim.end() && fields->is_object())
        return *fields;
    return empty_object();
}

// The index holds views of the keys and pointers to the values, not copies.
ClaimCellLookup::ClaimCellLookup(const Json& claim)
    : m_data(data_of(claim))
{
    m_index.reserve(m_data.size() * 2 + 1);
    for (auto it = m_data.begin(); it != m_data.end(); ++it)
        m_index.emplace(std::string_view(it.key()), &it.value());
}

// Defined here because unique_ptr needs the complete ClaimFieldReader to delete it, and the header
// only declares that class.
ClaimCellLookup::~ClaimCellLookup() = default;

std::string ClaimCellLookup::text_at(std::string_view key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? std::string() : JsonText::form_value(*it->second);
}

// For "_28_total_dollars" the keys run: that id, "page1_0_28_total_dollars", the two listed
// alternatives, "box_28_total_dollars", "box28_total_dollars". A key that is present but empty
// does not stop the search.
std::string ClaimCellLookup::raw_value(const ClaimColumns::Column& column) const
{
    const std::string_view id(column.id);
    const std::string_view bare = without_leading_underscores(id);
    std::string key;
    auto try_key = [&](std::string_view candidate) { return text_at(candidate); };

    std::string found = try_key(id);
    if (!found.empty())
        return found;
    key.assign("page1_0_").append(bare);
    if (!(found = try_key(key)).empty())
        return found;
    for (const char* alternative : column.alternatives)
        if (!(found = try_key(alternative)).empty())
            return found;
    key.assign("box_").append(bare);
    if (!(found = try_key(key)).empty())
        return found;
    key.assign("box").append(bare);
    if (!(found = try_key(key)).empty())
        return found;

    if (m_data.empty())
        return std::string();
    try {
        // Built on the first miss and reused for later columns, so claims whose keys all match
        // never pay for it.
        if (!m_reader)
            m_reader = std::make_unique<ClaimFieldReader>(m_data);
        return m_reader->value(id);
    } catch (const std::exception&) {
        // A failing reader leaves this one column blank instead of ending the caller's loop. If
        // its construction threw, m_reader is still null and the next miss tries again.
        return std::string();
    }
}

std::string ClaimCellLookup::value(const ClaimColumns::Column& column) const
{
    std::string shown = raw_value(column);
    // The empty test comes first because front() needs a character; "150.00" becomes "$150.00",
    // while "$150.00" stays as it is.
    if (!shown.empty() && ClaimColumns::is_money(column.id) && shown.front() != '$')
        shown.insert(shown.begin(), '$');
    return shown;
}
