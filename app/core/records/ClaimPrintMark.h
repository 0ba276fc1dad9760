#pragma once

#include "common/Json.h"

#include <QString>

#include <string>

// That a claim went to a printer, and when: the claim's "printed_at" member (a stored time
// stamp), set each time the claim is printed onto a form.
class ClaimPrintMark final {
public:
    static constexpr const char* kMember = "printed_at";

    // The members a print sets (for Database::update_record).
    static Json changes(const std::string& printed_at);
    // When the claim was last printed, "MM/DD/YYYY h:mm AP"; empty when never.
    static QString shown(const Json& claim);
    static bool is_printed(const Json& claim);
};
