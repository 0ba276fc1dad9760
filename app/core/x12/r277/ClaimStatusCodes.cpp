/*
 * Puts words to the three parts of an STC composite, one method and one table for each part. The
 * parts are meant to be read together: for "A7:562:85" the category says rejected for invalid
 * information, the status names the entity's National Provider Identifier, and the entity is the
 * billing provider. The methods share no state and can be called in any order.
 */
#include "x12/r277/ClaimStatusCodes.h"

#include "x12/envelope/X12CodeList.h"

std::string ClaimStatusCodes::category(const std::string& code)
{
    // Built on the first call and kept for later ones; C++ makes the initialization of a local
    // static happen once even when threads call together. A1 and A2 differ in weight: A1 reports
    // receipt only, while A2 is the one that ClaimAckStatus::accepted_into_adjudication() looks
    // for.
    static const X12CodeList table{
        {"A0", "Acknowledgement/Forwarded: the claim has been forwarded to another entity"},
        {"A1", "Acknowledgement/Receipt: the claim has been received, not yet accepted for adjudication"},
        {"A2", "Acknowledgement/Acceptance into adjudication system"},
        {"A3", "Acknowledgement/Returned as unprocessable claim"},
        {"A4", "Acknowledgement/Not found"},
        {"A5", "Acknowledgement/Split claim"},
        {"A6", "Acknowledgement/Rejected for missing information"},
        {"A7", "Acknowledgement/Rejected for invalid information"},
        {"A8", "Acknowledgement/Rejected for relational field in error"},
    };
    return words_for(table, code);
}

std::string ClaimStatusCodes::status(const std::string& code)
{
    // Many of these texts say "entity" without telling which one, so they are complete only beside
    // the words from entity(). Codes are text and carry no leading zeros here, as in "3" or "21".
    static const X12CodeList table{
        {"0", "Cannot provide further status electronically"},
        {"1", "For more detailed information, see remittance advice"},
        {"3", "Claim has been adjudicated and is awaiting payment cycle"},
        {"16", "Claim/encounter has been forwarded to entity"},
        {"19", "Entity acknowledges receipt of claim/encounter"},
        {"20", "Accepted for processing"},
        {"21", "Missing or invalid information"},
        {"23", "Returned to entity"},
        {"24", "Entity not approved as an electronic submitter"},
        {"26", "Entity not found"},
        {"33", "Subscriber and subscriber id mismatched"},
        {"35", "Claim/encounter not found"},
        {"97", "Patient eligibility not found with entity"},
        {"116", "Claim submitted to incorrect payer"},
        {"153", "Entity's id number"},
        {"158", "Entity's date of birth"},
        {"164", "Entity's contract/member number"},
        {"187", "Date(s) of service"},
        {"247", "Line information"},
        {"254", "Principal diagnosis code"},
        {"255", "Diagnosis code"},
        {"400", "Claim is out of balance"},
        {"454", "Procedure code for services rendered"},
        {"496", "Submitter not approved for electronic claim submissions on behalf of this entity"},
        {"500", "Entity's postal/zip code"},
        {"507", "HCPCS"},
        {"510", "Future date"},
        {"562", "Entity's National Provider Identifier (NPI)"},
        {"732", "Information submitted inconsistent with billing guidelines"},
    };
    return words_for(table, code);
}

std::string ClaimStatusCodes::entity(const std::string& code)
{
    // Keys are two characters, and the zero in "03" is part of the code.
    static const X12CodeList table{
        {"03", "Dependent"},
        {"1P", "Provider"},
        {"40", "Receiver"},
        {"41", "Submitter"},
        {"77", "Service location"},
        {"82", "Rendering provider"},
        {"85", "Billing provider"},
        {"DK", "Ordering physician"},
        {"DN", "Referring provider"},
        {"IL", "Insured or subscriber"},
        {"PR", "Payer"},
        {"QC", "Patient"},
    };
    return words_for(table, code);
}
