#pragma once

#include "x12/EraClaimPayment.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// Reads the claim payments of an ANSI X12 835 remittance (005010X221A1; 004010 files, whose
// segments read here are laid out the same way). The separators are the ones the ISA segment
// announces (element separator after "ISA", component separator ISA16, segment terminator
// the character after it); a file that starts at ST takes its element separator from the
// character after "ST". Every transaction (ST...SE) keeps its own payer, check/EFT number and
// payment date. Pure: no store, no widgets.
class Era835Reader final {
public:
    // Larger files are refused before anything is read: a remittance is a few megabytes.
    static constexpr long long kMaxFileBytes = 64LL * 1024 * 1024;

    struct Result {
        std::vector<EraClaimPayment> payments;
        std::vector<EraTransaction> transactions; // each with its BPR02 and provider-level adjustments
        std::string error; // why the file could not be read; empty when it was
        bool ok() const { return error.empty(); }
    };

    // A text without any claim payment (not an 835, or an 835 without CLP) is read without
    // error and gives no payments. A malformed claim (an amount that is not a number, a CLP
    // or CAS without its elements, a transaction cut off before its SE) fails the whole text:
    // a remittance is never half read.
    static Result read_text(std::string_view text);
    static Result read_file(const QString& path);

    // Shown when a file holds no claim payment.
    static const char* no_payments_message() { return "No claim payments found in this file."; }
};
