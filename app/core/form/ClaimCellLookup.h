#pragma once

#include "common/Json.h"
#include "form/ClaimColumns.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class ClaimFieldReader;

// Finds the value a claim shows in each browser column. Keys are tried in order: the column id,
// "page1_0_" + the id without its leading underscores, the column's alternative keys, "box_" +
// that id, "box" + that id; the first non-empty value wins. When none of them holds anything the
// claim-field bridge is asked for the same box, which knows the form ids whose names differ.
// The claim must outlive the lookup.
class ClaimCellLookup final {
public:
    explicit ClaimCellLookup(const Json& claim);
    ~ClaimCellLookup();

    // The shown text: "X" for a ticked box, "$" before a money value that lacks it, empty when
    // the claim holds nothing for the column.
    std::string value(const ClaimColumns::Column& column) const;

    // The data map a claim's values are read from: `data`, or `fields` when `data` is absent or
    // empty; an empty object when neither is a map.
    static const Json& data_of(const Json& claim);

private:
    std::string raw_value(const ClaimColumns::Column& column) const;
    std::string text_at(std::string_view key) const;

    const Json& m_data;
    std::unordered_map<std::string_view, const Json*> m_index;
    mutable std::unique_ptr<ClaimFieldReader> m_reader;
};
