#pragma once

#include "common/Money.h"
#include "store/PostingsReader.h"

#include <optional>
#include <string>

// A claim's `status` follows its money, in the words the reports group by: "Paid" once its
// balance reaches zero, "Denied" when a denial was posted and nothing paid, "In Process" when
// partly paid. A claim whose payments were all reversed goes back to "Submitted".
class ClaimStatusRule final {
public:
    // The status the claim should now have; absent when its postings say nothing new.
    static std::optional<std::string> status_for(Money billed, const PostingsReader::ClaimMoney& money,
                                                 const std::string& current);
};
