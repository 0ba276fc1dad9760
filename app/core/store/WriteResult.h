#pragma once

#include <string>

// Whether a store write reached the disk, and if not, why (in the system's words).
struct WriteResult {
    bool ok = true;
    std::string reason;

    static WriteResult failed(std::string why) { return WriteResult{false, std::move(why)}; }
};
