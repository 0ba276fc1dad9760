#pragma once

#include <string>

class TimeStamp final {
public:
    // Local time in ISO 8601 without zone; microseconds only when non-zero.
    static std::string now_iso();
};
