#pragma once

#include "common/Json.h"

#include <string>
#include <utility>
#include <vector>

// A claim's own number, the patient control number an 837P sends in CLM01 and a remittance
// answers with: unique in the store, at most 20 characters, readable as the patient's account
// (Box 26, which may repeat) and the claim's sequence under it ("GAR0001-2"). A number is stored
// with the claim when a file holding it is written, so it never changes once sent; so are the
// line item control numbers (REF*6R) of its service lines.
class ClaimNumber final {
public:
    static constexpr const char* kMember = "claim_number";
    static constexpr const char* kLinesMember = "line_control_numbers";
    static constexpr std::size_t kMaxLength = 20;

    // (form line 1 to 6, number)
    using LineNumbers = std::vector<std::pair<int, std::string>>;

    // The number stored with a claim sent under this rule ("" for one never sent so).
    static std::string stored(const Json& record);

    // The numbers of `claims` (stored claims of `records`, or claims not stored yet): the stored
    // number when there is one, else the next free sequence under the claim's account, so no two
    // claims of the store, nor two of the list, share one. `records`: every stored claim.
    static std::vector<std::string> assign(const Json& records, const std::vector<const Json*>& claims);

    // The line item control number of a service line: the claim's number and the form line.
    static std::string line_control_number(const std::string& claim_number, int form_line);

    // A claim's line item control numbers, for the lines with a procedure code: those stored
    // when it was sent, else the ones its stored (or given) number gives. `claim_number` is
    // used when the claim has no stored number ("" leaves such lines without one).
    static LineNumbers line_control_numbers(const Json& record, const std::string& claim_number = std::string());

    // The members an export stores with a claim it wrote: number and line control numbers.
    static Json sent_members(const std::string& claim_number, const LineNumbers& lines);

    // The account part of a number: Box 26 in upper-case letters and digits, else the stored
    // claim id's, else "CLAIM".
    static std::string account_part(const Json& record);
};
