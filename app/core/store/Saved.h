#pragma once

#include "common/WriteResult.h"

// What a change of the store answers: the stored item, and whether its file was written. When
// the write failed the change is still held in memory (until the next reload) and `written`
// says why, so the caller can tell the user instead of announcing a save.
template <typename T>
struct Saved {
    T value;
    WriteResult written;
};
