/*
 * Turns the reader's invalid date into an empty optional for callers.
 */
#include "rules/ScrubDate.h"

std::optional<QDate> ScrubDate::parse(const std::string& text, DateKind kind)
{
    const QDate date = DateReader::read(text, kind);
    if (!date.isValid())
        return std::nullopt;
    return date;
}
