#pragma once

#include <string>
#include <utility>

// Whether a file was written, and if not, why, in the system's words ("No space left on
// device"). Every store operation that writes answers one; callers show the reason.
struct WriteResult {
    bool ok = true;
    std::string reason;

    explicit operator bool() const { return ok; }

    static WriteResult success() { return {}; }
    static WriteResult failure(std::string why) { return {false, std::move(why)}; }
};
