#pragma once

#include <optional>
#include <string>

// The control numbers of one interchange we send. ISA13, GS06 and BHT03 come from the
// submission log's counter for the sender, so each is unique and increasing per sender and an
// acknowledgement's AK1 (GS06), TA101 (ISA13) or 2200B TRN02 (BHT03) names one file only.
struct X12ControlNumbers {
    std::string interchange; // ISA13, nine digits
    std::string group;       // GS06
    std::string reference;   // BHT03
    std::string transaction = "0001"; // ST02: one transaction set a file, so unique within it

    // All three from one counter value (1 to 999,999,999).
    static X12ControlNumbers from_counter(long long value);

    // The interchange with these numbers in ISA13/IEA02, GS06/GE02, ST02/SE02 and BHT03; every other byte
    // as it was. Absent with *error when the text is not one interchange of one group.
    std::optional<std::string> stamp(const std::string& interchange_text, std::string* error) const;
};
