#pragma once

#include "Json.h"

#include <string>
#include <vector>

// Writes JSON exactly as nlohmann's dump(indent, ' ', ensure_ascii, replace) does, several
// times faster on the store's large files: runs of plain text are copied whole and containers
// are walked without temporary strings.
class JsonWriter final {
public:
    static std::string dump(const Json& value, int indent, bool ensure_ascii);
    // The same text in consecutive pieces. A large top-level list is written by several
    // threads at once, each taking a contiguous run of its elements.
    static std::vector<std::string> dump_pieces(const Json& value, int indent, bool ensure_ascii);
};
