#pragma once

#include "common/Json.h"

#include <functional>
#include <string>
#include <vector>

// Writes JSON exactly as nlohmann's dump(indent, ' ', ensure_ascii, replace) does, several
// times faster on the store's large files: runs of plain text are copied whole and containers
// are walked without temporary strings.
class JsonWriter final {
public:
    static std::string dump(const Json& value, int indent, bool ensure_ascii);
    // The text of a value that stands `depth` levels deep inside an enclosing container, so
    // large members can be written into a hand-built outer object without copying them.
    static std::string dump_nested(const Json& value, int indent, bool ensure_ascii, int depth);
    // The same text handed to `sink` in consecutive pieces; false from the sink stops the
    // writing and is answered. A large top-level list goes out a run of elements at a time, so
    // its whole text is never held at once.
    static bool dump_to(const Json& value, int indent, bool ensure_ascii,
                        const std::function<bool(const std::string& piece)>& sink);
};
