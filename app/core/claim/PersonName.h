#pragma once

#include <string>
#include <string_view>

// A person's name in its parts, as a claim's boxes hold it in one line: Box 2, 4 and 9
// ("Last, First MI"), and a provider's name in Box 17 and 31 (with a title and credentials
// that are not part of it).
struct PersonName {
    std::string last;
    std::string first;
    std::string middle;

    // "Last, First MI" as the form asks for it; "First MI Last" when there is no comma.
    static PersonName of_person(std::string_view text);
    // A provider's name ("SMITH, JOHN A", "DR JOHN A SMITH MD", "JOHN SMITH, MD") without its
    // title and credentials; no middle name.
    static PersonName of_provider(std::string_view text);
};
