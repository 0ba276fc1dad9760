#pragma once

#include <string>

// The words of the claim status category codes (A0 to A8), of the claim status codes that
// acknowledgements carry most, and of the entity codes they name. An unknown code is answered
// as itself.
class ClaimStatusCodes final {
public:
    static std::string category(const std::string& code);
    static std::string status(const std::string& code);
    static std::string entity(const std::string& code);
};
