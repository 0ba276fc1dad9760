#pragma once

#include <string>

// The words of the 999 and TA1 code lists, for messages. An unknown code is answered as itself.
class ImplementationAckCodes final {
public:
    static std::string segment_error(const std::string& code);     // IK304
    static std::string element_error(const std::string& code);     // IK403
    static std::string transaction_error(const std::string& code); // IK502 to IK506
    static std::string group_error(const std::string& code);       // AK905 to AK909
    static std::string acknowledgement(const std::string& code);   // IK501, AK901, TA104
    static std::string interchange_note(const std::string& code);  // TA105
};
