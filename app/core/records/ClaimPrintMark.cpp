/*
 * Marks a claim as printed through one time stamp member, which counts only when it parses, so a
 * malformed stamp reads as never printed.
 */
#include "records/ClaimPrintMark.h"

#include "common/TimeStamp.h"

Json ClaimPrintMark::changes(const std::string& printed_at)
{
    return Json{{kMember, printed_at}};
}

bool ClaimPrintMark::is_printed(const Json& claim)
{
    return claim.is_object() && claim.contains(kMember) && TimeStamp::parse_value(claim[kMember]).has_value();
}

QString ClaimPrintMark::shown(const Json& claim)
{
    if (!is_printed(claim))
        return QString();
    // is_printed() has just parsed this member, so the optional holds a value.
    const QDateTime at = *TimeStamp::parse_value(claim[kMember]);
    return at.toString(QStringLiteral("MM/dd/yyyy h:mm AP"));
}
