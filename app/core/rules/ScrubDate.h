#pragma once

#include "common/DateReader.h"

#include <QDate>

#include <optional>
#include <string>

// Dates as the scrubber reads them: by the one date reader (common/DateReader), so a date the
// claim checks accept is the date the 837P writer sends.
class ScrubDate final {
public:
    static std::optional<QDate> parse(const std::string& text, DateKind kind = DateKind::Event);
};
