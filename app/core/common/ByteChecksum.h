#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A fast 64-bit checksum of a run of bytes, kept beside the text of each stored element so
// that a save proves the bytes it copies from the old file are the ones it read or wrote.
// Not cryptographic: it catches another program's edit (a value lengthened, two elements
// swapped), not an adversary who computes collisions. Any change of content or order changes
// it with overwhelming likelihood; four independent lanes keep it near memory speed.
class ByteChecksum final {
public:
    static std::uint64_t of(const char* data, std::size_t size);
    static std::uint64_t of(std::string_view bytes) { return of(bytes.data(), bytes.size()); }
};
