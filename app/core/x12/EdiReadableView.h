#pragma once

#include <string>

// An 837P interchange as a billing clerk reads a claim: the submitter, the receiver, each
// billing provider with its subscribers, patients and claims, each service line with its
// procedure, modifiers, charge, units, pointers and control number, in plain words. With
// segments, each line of the view is followed by the segment text it was read from.
class EdiReadableView final {
public:
    static std::string render(const std::string& edi_content, bool with_segments = false);
};
