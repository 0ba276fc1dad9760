#pragma once

#include <map>
#include <string>

// A code list of an implementation guide: code to words. An unknown code is answered as
// itself, so a code newer than the table still reaches the user.
using X12CodeList = std::map<std::string, const char*>;

inline std::string words_for(const X12CodeList& list, const std::string& code)
{
    const auto found = list.find(code);
    return found == list.end() ? code : std::string(found->second);
}
