/*
 * Reads a printer's offsets as a point within the allowed range, and writes new ones into a copy
 * of the settings member that the caller then has to store.
 */
#include "print/PrinterOffsets.h"

#include <algorithm>
#include <cmath>

namespace {

double coordinate(const Json& entry, const char* axis)
{
    const auto found = entry.find(axis);
    if (found == entry.end() || !found->is_number())
        return 0;
    const double value = found->get<double>();
    // Tested before the clamp, which would let NaN through and turn infinity into 300.
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, double(-PrinterOffsets::kLimit), double(PrinterOffsets::kLimit));
}

} // namespace

QPointF PrinterOffsets::read(const Json& offsets_member, const std::string& printer)
{
    if (!offsets_member.is_object())
        return QPointF();
    const auto entry = offsets_member.find(printer);
    if (entry == offsets_member.end() || !entry->is_object())
        return QPointF();
    return QPointF(coordinate(*entry, "x"), coordinate(*entry, "y"));
}

Json PrinterOffsets::with(const Json& offsets_member, const std::string& printer, QPointF offsets)
{
    Json member = offsets_member.is_object() ? offsets_member : Json::object();
    // Rounded to whole points, so 2.5 is stored as 3; the range is applied on reading.
    member[printer] = Json{{"x", std::lround(offsets.x())}, {"y", std::lround(offsets.y())}};
    return member;
}
