#pragma once

#include <optional>
#include <string>
#include <string_view>

// The claim adjustment reason codes (CARC) a remittance gives, in words, for the codes a
// practice meets most; the group codes (CO, PR, OA, PI, CR) likewise. Compiled in: the
// reports and the billing pages say a denial's reason without a look-up table on disk.
// Remark codes (RARC) are shown as codes.
class AdjustmentReasonCodes final {
public:
    // "16" -> "Claim/service lacks information or has submission/billing error(s)"; absent for
    // a code not in the table.
    static std::optional<std::string> reason_words(std::string_view reason);
    // "CO" -> "Contractual Obligation"; absent for an unknown group.
    static std::optional<std::string> group_words(std::string_view group);

    struct Code {
        std::string group;  // "CO"; empty when the text has no group
        std::string reason; // "16"
    };
    // "CO-16", "CO 16", "co16" and "16" read as group and reason.
    static Code split(std::string_view code);
    // "CO-16 Claim/service lacks information ..." (the words left out when unknown; the text
    // as given when it is no code at all).
    static std::string described(std::string_view code);
};
