#pragma once

#include "common/Json.h"

#include <QPointF>

#include <string>

// The X and Y offsets (points) kept per printer name in the settings' "print" category, under
// the member "printer_offsets": {"Printer": {"x": 10, "y": -5}, ...}. Anything unreadable reads
// as 0, 0; storing one printer keeps every other member and printer as it was.
class PrinterOffsets final {
public:
    static constexpr const char* kCategory = "print";
    static constexpr const char* kMember = "printer_offsets";
    static constexpr int kLimit = 300; // the offset range is -300 to 300 points

    // offsets_member: the stored "printer_offsets" value (any JSON).
    static QPointF read(const Json& offsets_member, const std::string& printer);
    // The member with the printer's offsets set; a member that is not a map starts empty.
    static Json with(const Json& offsets_member, const std::string& printer, QPointF offsets);
};
