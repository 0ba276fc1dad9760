#pragma once

#include "common/Json.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ClaimFieldReader;

// The claims a report reads, with their values looked up by the keys the reports name, through
// the claim-field bridge: a claim typed on the form answers the same keys as one imported with
// box keys. The claim list must outlive the sheet.
class ClaimSheet final {
public:
    explicit ClaimSheet(const Json& claims);
    ~ClaimSheet();
    ClaimSheet(const ClaimSheet&) = delete;
    ClaimSheet& operator=(const ClaimSheet&) = delete;

    size_t size() const { return m_claims.size(); }
    const Json& claim(size_t index) const { return *m_claims[index]; }

    // The value of a key ("" when the claim holds nothing for it).
    std::string value(size_t index, std::string_view key) const;
    // The first non-empty value among the keys.
    std::string first_of(size_t index, std::initializer_list<std::string_view> keys) const;
    // Whether the claim holds the key, or any field of the form's box behind it.
    bool has(size_t index, std::string_view key) const;
    // A member of the claim itself (`name`, `createdAt`, `status`) as text; "" when absent.
    std::string member(size_t index, const char* name) const;
    bool has_member(size_t index, const char* name) const;

    // Box 28 read as an amount; 0 when empty or unreadable.
    long long total_cents(size_t index) const;
    // Box 24F of a service line 1 to 6, likewise.
    long long line_cents(size_t index, int line) const;

private:
    const ClaimFieldReader& reader(size_t index) const;

    std::vector<const Json*> m_claims;
    mutable std::vector<std::unique_ptr<ClaimFieldReader>> m_readers;
};
