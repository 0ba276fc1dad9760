#pragma once

#include "common/Json.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A fast reader for the store's large files. It accepts exactly what Json::parse accepts
// (strict JSON, valid UTF-8, no control characters in strings) and builds the same ordered
// value, several times faster: strings are scanned in runs, and keys are appended to objects
// without the ordered map's search over the keys already present (a repeated key is settled
// once per object, the last one winning as with the library).
class JsonReader final {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // Where an element of a top-level list stands in the text, and whether that text is exactly
    // what JsonWriter writes for the element one level deep with an indent of 2 and non-ASCII
    // kept as it is (the claims file's layout): only then may a writer copy the text in place
    // of serialising the element.
    struct Place {
        std::size_t offset = 0;
        std::size_t size = 0;
        bool as_written = false;
        // ByteChecksum of the element's text, so a writer copying it proves the bytes unchanged.
        std::uint64_t checksum = 0;
    };

    // Throws JsonReader::Error with the byte offset of the fault.
    static Json parse(const char* begin, const char* end);
    // The same on at most `threads` threads (0: up to 8 by the cores the process may use, one
    // on fewer than four cores), for the benchmark that weighs the threads.
    static Json parse(const char* begin, const char* end, unsigned threads);
    // The same, and when the text is a list, the place of each of its elements in `places`.
    static Json parse(const char* begin, const char* end, std::vector<Place>* places, unsigned threads = 0);

    // Puts up to `room` further bytes of a text into `into`; answers how many (0 at its end),
    // or -1 when it cannot be read.
    using Source = std::function<std::ptrdiff_t(char* into, std::size_t room)>;
    // Reads a top-level list from `source` a piece at a time, so the whole text is never held
    // in memory at once, with the places of its elements when `places` is given. Absent when
    // the text is not a list that reads without fault (or the source failed): the caller then
    // reads the text whole, for its value or its fault. The text is held `piece_bytes` at a
    // time (more while one element is longer).
    static constexpr std::size_t kPieceBytes = 16 << 20;
    static std::optional<Json> parse_list(const Source& source, std::vector<Place>* places, unsigned threads = 0,
                                          std::size_t piece_bytes = kPieceBytes);
};
