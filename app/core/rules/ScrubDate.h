#pragma once

#include <QDate>

#include <optional>
#include <string>

// Dates as the scrubber reads them: month/day/four-digit year, month/day/two-digit year, then
// the same without separators (MMDDYYYY, MMDDYY), tried in that order; the first layout that
// reads the text decides. Months and days may have one digit where a separator follows; two-
// digit years below 69 fall in the 2000s, the others in the 1900s.
class ScrubDate final {
public:
    static std::optional<QDate> parse(const std::string& text);
};
