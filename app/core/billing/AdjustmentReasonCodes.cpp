/*
 * Looks up adjustment reason and group codes in two constant tables and formats a code with its
 * meaning for display. Input is first brought to upper case without white space, so the tables can
 * be searched by exact comparison. described() is the full path: split() separates group from
 * reason, using the group table to recognise a group, reason_words() looks up the reason, and the
 * two are joined again in one uniform form. There is no changing state, so calls may come in any
 * order.
 */
#include "billing/AdjustmentReasonCodes.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// The codes of the published CARC list that physician claims meet most, each said briefly.
constexpr std::pair<std::string_view, std::string_view> kReasons[] = {
    {"1", "Deductible amount"},
    {"2", "Coinsurance amount"},
    {"3", "Co-payment amount"},
    {"4", "The procedure code is inconsistent with the modifier used, or a required modifier is missing"},
    {"5", "The procedure code or bill type is inconsistent with the place of service"},
    {"6", "The procedure is inconsistent with the patient's age"},
    {"7", "The procedure is inconsistent with the patient's gender"},
    {"8", "The procedure code is inconsistent with the provider type or specialty"},
    {"9", "The diagnosis is inconsistent with the patient's age"},
    {"10", "The diagnosis is inconsistent with the patient's gender"},
    {"11", "The diagnosis is inconsistent with the procedure"},
    {"12", "The diagnosis is inconsistent with the provider type"},
    {"13", "The date of death precedes the date of service"},
    {"14", "The date of birth follows the date of service"},
    {"15", "The authorization number is missing, invalid, or does not apply to the services or provider"},
    {"16", "Claim/service lacks information or has submission/billing error(s)"},
    {"18", "Exact duplicate claim/service"},
    {"19", "Work-related injury or illness: the liability of the Workers' Compensation carrier"},
    {"20", "Injury or illness covered by the liability carrier"},
    {"21", "Injury or illness is the liability of the no-fault carrier"},
    {"22", "This care may be covered by another payer per coordination of benefits"},
    {"23", "The impact of prior payer(s) adjudication, including payments and/or adjustments"},
    {"24", "Charges are covered under a capitation agreement or managed care plan"},
    {"26", "Expenses incurred before coverage began"},
    {"27", "Expenses incurred after coverage ended"},
    {"29", "The time limit for filing has expired"},
    {"31", "The patient cannot be identified as the payer's insured"},
    {"32", "The patient is not an eligible dependent"},
    {"33", "The insured has no dependent coverage"},
    {"35", "Lifetime benefit maximum has been reached"},
    {"39", "Services denied when authorization or pre-certification was requested"},
    {"40", "Charges do not meet the qualifications for emergent or urgent care"},
    {"45", "Charge exceeds the fee schedule, maximum allowable or contracted fee arrangement"},
    {"49", "Non-covered: a routine or preventive exam, or a screening done with one"},
    {"50", "Non-covered: not deemed a medical necessity by the payer"},
    {"51", "Non-covered: a pre-existing condition"},
    {"54", "Multiple physicians or assistants are not covered in this case"},
    {"55", "The procedure, treatment or drug is deemed experimental or investigational by the payer"},
    {"56", "The procedure or treatment has not been deemed proven to be effective by the payer"},
    {"58", "Rendered in an inappropriate or invalid place of service"},
    {"59", "Processed under multiple or concurrent procedure rules"},
    {"96", "Non-covered charge(s)"},
    {"97", "Included in the payment or allowance for another service already adjudicated"},
    {"100", "Payment made to the patient, insured or responsible party"},
    {"107", "The related or qualifying claim/service was not identified on this claim"},
    {"109", "Claim/service not covered by this payer or contractor"},
    {"110", "The billing date predates the service date"},
    {"111", "Not covered unless the provider accepts assignment"},
    {"119", "Benefit maximum for this time period or occurrence has been reached"},
    {"125", "Submission/billing error(s)"},
    {"129", "Prior processing information appears incorrect"},
    {"131", "Claim-specific negotiated discount"},
    {"133", "The disposition of this service line is pending further review"},
    {"136", "Failure to follow the prior payer's coverage rules"},
    {"140", "The patient's health identification number and name do not match"},
    {"146", "The diagnosis was invalid for the date(s) of service reported"},
    {"147", "The contracted or negotiated rate expired or is not on file"},
    {"150", "The information submitted does not support this level of service"},
    {"151", "The information submitted does not support this many or this frequency of services"},
    {"167", "The diagnosis(es) is (are) not covered"},
    {"170", "Payment is denied when performed or billed by this type of provider"},
    {"181", "The procedure code was invalid on the date of service"},
    {"182", "The procedure modifier was invalid on the date of service"},
    {"183", "The referring provider is not eligible to refer the service billed"},
    {"185", "The rendering provider is not eligible to perform the service billed"},
    {"189", "An unlisted procedure code was billed when a specific code exists"},
    {"197", "Precertification, authorization or notification absent"},
    {"198", "Precertification, authorization or notification exceeded"},
    {"199", "The revenue code and procedure code do not match"},
    {"200", "Expenses incurred during a lapse in coverage"},
    {"204", "This service, equipment or drug is not covered under the patient's current benefit plan"},
    {"226", "Information requested from the billing or rendering provider was not provided, or not in time"},
    {"227", "Information requested from the patient or insured was not provided, or was incomplete"},
    {"234", "This procedure is not paid separately"},
    {"236", "This procedure or procedure/modifier combination is not compatible with another on the same day"},
    {"242", "Services not provided by network or primary care providers"},
    {"243", "Services not authorized by network or primary care providers"},
    {"252", "An attachment or other documentation is required to adjudicate this claim/service"},
    {"253", "Sequestration: reduction in federal payment"},
    {"B7", "The provider was not certified or eligible to be paid for this service on this date"},
    {"B9", "The patient is enrolled in a hospice"},
    {"B15", "This service requires a qualifying service that was not received or covered"},
    {"B20", "The service was partly or fully furnished by another provider"},
};

// The table also decides what split() accepts as a group, so adding an entry changes how codes are
// taken apart. A group must be two upper-case characters to be found there, and should not be the
// start of a reason code, or that code would be cut in two.
constexpr std::pair<std::string_view, std::string_view> kGroups[] = {
    {"CO", "Contractual Obligation"}, {"PR", "Patient Responsibility"}, {"OA", "Other Adjustment"},
    {"PI", "Payer Initiated Reduction"}, {"CR", "Correction and Reversal"},
};

// Removes white space everywhere, not only at the ends, so " co 16 " becomes "CO16". Hyphens stay;
// split() takes them out itself.
std::string upper_trimmed(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // The cast to unsigned char is required: isspace and toupper are undefined for negative
        // values, which a plain char can have for bytes outside ASCII.
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// Taking the array by reference lets the compiler deduce N, so one function serves both tables
// although their lengths differ, and new entries need no count to be updated.
template <size_t N>
std::optional<std::string> find_in(const std::pair<std::string_view, std::string_view> (&table)[N],
                                   std::string_view key)
{
    for (const auto& [code, words] : table) {
        // The whole code must match, so "1" does not find "16" and "016" finds nothing. Table
        // order does not matter as long as each code appears once; with a duplicate, the earlier
        // entry would win.
        if (code == key)
            return std::string(words);
    }
    // An unknown or empty key ends here, and the callers treat the absent value as a normal
    // result, not an error.
    return std::nullopt;
}

} // namespace

// Expects the reason alone: " b7 " is found as B7, but "CO-16" is not, because neither the group
// nor the hyphen is removed here. Text that may carry a group has to go through split() first.
std::optional<std::string> AdjustmentReasonCodes::reason_words(std::string_view reason)
{
    // The normalised string is a temporary that find_in sees through a view. It lives until the
    // call is finished, and the result is a copy, so nothing refers to it afterwards.
    return find_in(kReasons, upper_trimmed(reason));
}

// Case and white space are ignored as for reasons, so "pr" gives "Patient Responsibility".
std::optional<std::string> AdjustmentReasonCodes::group_words(std::string_view group)
{
    return find_in(kGroups, upper_trimmed(group));
}

AdjustmentReasonCodes::Code AdjustmentReasonCodes::split(std::string_view code)
{
    std::string text = upper_trimmed(code);
    // Takes out every hyphen, so "CO-16" and "CO16" are the same from here on.
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    Code out;
    // "PR1" gives group PR and reason 1. "B15" stays whole because B1 is not a group. The length
    // test keeps a bare "CO" from becoming a group with an empty reason; it is returned as the
    // reason instead.
    if (text.size() > 2 && group_words(text.substr(0, 2))) {
        out.group = text.substr(0, 2);
        out.reason = text.substr(2);
    } else {
        // Whatever has no known group in front goes into the reason unchanged, so empty input
        // gives two empty fields.
        out.reason = text;
    }
    return out;
}

std::string AdjustmentReasonCodes::described(std::string_view code)
{
    const Code parts = split(code);
    const std::optional<std::string> words = reason_words(parts.reason);
    // An unknown reason returns the caller's text, not the normalised one, so its case, spacing
    // and hyphens are kept. A remark code such as MA01 takes this way: MA is no group and MA01 is
    // not in the table.
    if (!words)
        return std::string(code);
    // A known code is shown in one form however it was written: "co 45" is split into CO and 45
    // and comes out as "CO-45" followed by the words. Without a group, only the reason is shown.
    // The group's own words are not added.
    const std::string shown = parts.group.empty() ? parts.reason : parts.group + "-" + parts.reason;
    return shown + " " + *words;
}
