#pragma once

#include <string>

// One failed check of the claim scrubber: the heading that names the box, one sentence, and
// for errors a hint (empty when there is none; warnings never carry one).
struct ScrubFinding {
    std::string field;
    std::string message;
    std::string suggestion;
};
