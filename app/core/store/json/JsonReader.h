#pragma once

#include "common/Json.h"

#include <cstddef>
#include <stdexcept>
#include <string>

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
    // Throws JsonReader::Error with the byte offset of the fault.
    static Json parse(const char* begin, const char* end);
    // The same on at most `threads` threads (0: up to 8 by the cores the process may use, one
    // on fewer than four cores), for the benchmark that weighs the threads.
    static Json parse(const char* begin, const char* end, unsigned threads);
};
