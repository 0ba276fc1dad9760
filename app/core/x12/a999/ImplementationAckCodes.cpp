/*
 * Turns the raw codes that ImplementationAckReader stores in the acknowledgement structs into
 * English phrases. Each function owns one table and passes it with the code to words_for, so the
 * caller must pick the function by the element the code came from: "5" is a segment over its
 * maximum use in one table and a too long element in another. The tables are built on first use
 * and only read afterwards, and no other state is kept. Keys are matched exactly, with no trimming
 * or padding before the lookup.
 */
#include "x12/a999/ImplementationAckCodes.h"

#include "x12/envelope/X12CodeList.h"

std::string ImplementationAckCodes::segment_error(const std::string& code)
{
    // Built once, on the first call. Keys must stay unique: a map filled from a list keeps a
    // single entry per key and drops a repeated one without any error.
    static const X12CodeList table{
        {"1", "Unrecognized segment ID"},
        {"2", "Unexpected segment"},
        {"3", "Required segment missing"},
        {"4", "Loop occurs over maximum times"},
        {"5", "Segment exceeds maximum use"},
        {"6", "Segment not in defined transaction set"},
        {"7", "Segment not in proper sequence"},
        {"8", "Segment has data element errors"},
        {"I4", "Implementation \"Not Used\" segment present"},
        {"I6", "Implementation dependent segment missing"},
        {"I7", "Implementation loop occurs under minimum times"},
        {"I8", "Implementation segment below minimum use"},
        {"I9", "Implementation dependent \"Not Used\" segment present"},
    };
    return words_for(table, code);
}

// Words AckElementError::code. Many keys are shared with segment_error under other meanings: "I6"
// is an unused code value here and a missing segment there. A code sent to the wrong function
// therefore gives a believable wrong phrase, not the bare code.
std::string ImplementationAckCodes::element_error(const std::string& code)
{
    static const X12CodeList table{
        {"1", "Required data element missing"},
        {"2", "Conditional required data element missing"},
        {"3", "Too many data elements"},
        {"4", "Data element too short"},
        {"5", "Data element too long"},
        {"6", "Invalid character in data element"},
        {"7", "Invalid code value"},
        {"8", "Invalid date"},
        {"9", "Invalid time"},
        {"10", "Exclusion condition violated"},
        {"12", "Too many repetitions"},
        {"13", "Too many components"},
        {"I6", "Code value not used in implementation"},
        {"I9", "Implementation dependent data element missing"},
        {"I10", "Implementation \"Not Used\" data element present"},
        {"I11", "Implementation too few repetitions"},
        {"I12", "Implementation pattern match failure"},
        {"I13", "Implementation dependent \"Not Used\" data element present"},
    };
    return words_for(table, code);
}

// Takes one entry of AckTransactionSet::errors at a time. A joined text such as "5, I5" matches no
// key and would come back unchanged.
std::string ImplementationAckCodes::transaction_error(const std::string& code)
{
    static const X12CodeList table{
        {"1", "Transaction set not supported"},
        {"2", "Transaction set trailer missing"},
        {"3", "Transaction set control number in header and trailer do not match"},
        {"4", "Number of included segments does not match actual count"},
        {"5", "One or more segments in error"},
        {"6", "Missing or invalid transaction set identifier"},
        {"7", "Missing or invalid transaction set control number"},
        {"18", "Transaction set not in functional group"},
        {"19", "Invalid transaction set implementation convention reference"},
        {"23", "Transaction set control number not unique within the functional group"},
        {"I5", "Implementation one or more segments in error"},
        {"I6", "Implementation convention not supported"},
    };
    return words_for(table, code);
}

// Takes one entry of AckGroup::errors at a time. The numbering is not that of transaction_error: a
// wrong count is "5" here and "4" there.
std::string ImplementationAckCodes::group_error(const std::string& code)
{
    static const X12CodeList table{
        {"1", "Functional group not supported"},
        {"2", "Functional group version not supported"},
        {"3", "Functional group trailer missing"},
        {"4", "Group control number in the functional group header and trailer do not agree"},
        {"5", "Number of included transaction sets does not match actual count"},
        {"6", "Group control number violates syntax"},
        {"18", "Functional group control number not unique within interchange"},
    };
    return words_for(table, code);
}

// One table serves the set, group and interchange levels. "P" counts as accepted only in
// AckGroup::accepted(); the accepted() of a set or an interchange answers false for it.
std::string ImplementationAckCodes::acknowledgement(const std::string& code)
{
    static const X12CodeList table{
        {"A", "Accepted"},
        {"E", "Accepted, but errors were noted"},
        {"P", "Partially accepted, at least one transaction set was rejected"},
        {"R", "Rejected"},
        {"M", "Rejected, message authentication code failed"},
        {"W", "Rejected, assurance failed validity tests"},
        {"X", "Rejected, content after decryption could not be analyzed"},
    };
    return words_for(table, code);
}

// Keys are three characters with their leading zeros: "025" is found, while "25" comes back as
// "25". "000" gives "No error", not an empty text.
std::string ImplementationAckCodes::interchange_note(const std::string& code)
{
    static const X12CodeList table{
        {"000", "No error"},
        {"001", "The interchange control number in the header and trailer do not match"},
        {"002", "This standard as noted in the control standards identifier is not supported"},
        {"003", "This version of the controls is not supported"},
        {"004", "The segment terminator is invalid"},
        {"005", "Invalid interchange ID qualifier for sender"},
        {"006", "Invalid interchange sender ID"},
        {"007", "Invalid interchange ID qualifier for receiver"},
        {"008", "Invalid interchange receiver ID"},
        {"009", "Unknown interchange receiver ID"},
        {"014", "Invalid interchange date value"},
        {"015", "Invalid interchange time value"},
        {"018", "Invalid interchange control number value"},
        {"020", "Invalid test indicator value"},
        {"021", "Invalid number of included groups value"},
        {"022", "Invalid control structure"},
        {"023", "Improper (premature) end-of-file (transmission)"},
        {"024", "Invalid interchange content (e.g., invalid GS segment)"},
        {"025", "Duplicate interchange control number"},
        {"026", "Invalid data element separator"},
        {"027", "Invalid component element separator"},
    };
    // An empty code matches no key and so comes back empty.
    return words_for(table, code);
}
