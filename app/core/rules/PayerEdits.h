#pragma once

#include "rules/ScrubResult.h"

#include <string>

class ClaimFieldReader;

// The checks clearinghouses and payers reject claims for, run after the box rules: NPI check
// digits, Box 28 against the line charges, diagnosis pointers, service dates against each other
// and the birth date, the providers' ZIP+4, repeated diagnosis codes and the original reference
// of a corrected claim. How much each weighs is the severity table's (CheckSeverity); none fires
// on a box that is empty.
class PayerEdits final {
public:
    static void append(const ClaimFieldReader& claim, ScrubResult& result);

    // The NPI check digit: the Luhn check over "80840" and the first nine digits. False for
    // anything that is not ten decimal digits.
    static bool npi_check_digit_ok(const std::string& npi);
};
