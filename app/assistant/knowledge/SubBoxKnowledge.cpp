/*
 * Supplies the help texts for the parts of Box 10 and the columns of Box 24 as one fixed list. The
 * entry helper turns literal arguments into a FieldKnowledge, build lists the entries in form
 * order, and sub_box_knowledge keeps the finished list and hands out a reference to it. Nothing
 * changes the list once it is built, so a new sub-box is added by adding an entry in build.
 */
#include "assistant/knowledge/SubBoxKnowledge.h"

namespace {

// The last three parameters have defaults, so short entries can end after the tips. They are
// positional: an entry with common errors but no examples must pass {} in the examples place, as
// 24J does. The first six are plain C strings, so two swapped texts still compile and show up
// under the wrong heading.
FieldKnowledge entry(const char* box, const char* name, const char* description, const char* instructions,
                     const char* tips, const char* format = "", QStringList examples = {},
                     QStringList common_errors = {})
{
    // The options list is not a parameter and stays empty for each sub-box; place of service
    // codes, for example, are described in the tips of 24B instead.
    FieldKnowledge knowledge;
    knowledge.box = QString::fromUtf8(box);
    knowledge.name = QString::fromUtf8(name);
    knowledge.description = QString::fromUtf8(description);
    knowledge.instructions = QString::fromUtf8(instructions);
    knowledge.tips = QString::fromUtf8(tips);
    // When the argument is left out, the default "" gives an empty format, which marks the field
    // as one the entry does not have.
    knowledge.format = QString::fromUtf8(format);
    // Both lists are taken by value, so they belong to this function and can be moved into the
    // result without touching anything of the caller's.
    knowledge.examples = std::move(examples);
    knowledge.common_errors = std::move(common_errors);
    return knowledge;
}

// Returns a fresh vector on each call, which is why sub_box_knowledge calls it once and keeps the
// result.
std::vector<FieldKnowledge> build()
{
    // Adjacent literals are joined without a separator, so a text split over two source lines
    // needs its space before the closing quote: "a span only for " followed by "services billed"
    // reads correctly, and without that space the words would run together. Some entries refer to
    // one another and must be edited together: 24I gives the qualifier for the ID in the shaded
    // part of 24J, and 24G multiplied by the unit price should give 24F, so 4 units at 37.50 are
    // charged as "150 00".
    return {
        entry("10a", "Is Patient's Condition Related To: Employment?",
              "Whether the condition treated comes from the patient's job, current or past.",
              "Mark YES or NO. YES points the claim toward workers' compensation.",
              "A YES here usually means the employer's workers' compensation carrier pays first."),
        entry("10b", "Is Patient's Condition Related To: Auto Accident?",
              "Whether the condition comes from a motor vehicle accident, and in which state.",
              "Mark YES or NO; with YES, enter the two-letter state code where the accident happened.",
              "Auto claims often need the accident date in Box 14 and go to the auto insurer first.", "YES or NO; state as two letters (IL)"),
        entry("10c", "Is Patient's Condition Related To: Other Accident?",
              "Whether the condition comes from an accident other than work or auto (a fall, a sports injury).",
              "Mark YES or NO.", "A YES may bring in a liability carrier; many payers then ask for accident details."),
        entry("24A", "Date(s) of Service",
              "The from and to dates of the service on this line.",
              "Enter the from date and, for a single day, the same date again as the to date; a span only for "
              "services billed together over consecutive days.",
              "Each line needs its own dates; a to date before the from date is rejected.", "MM DD YY or MM DD YYYY",
              {"03 07 26 to 03 07 26", "03012026 to 03052026"},
              {"To date missing or before the from date", "A date of service in the future",
               "A span of days for a service that happened once"}),
        entry("24B", "Place of Service",
              "The two-digit code for where the service on this line was performed.",
              "Enter the CMS place of service code that matches the actual location.",
              "11 is the office, 21 an inpatient hospital, 22 an outpatient hospital, 23 the emergency room, 02 and "
              "10 telehealth.", "2 digits (11)", {"11", "22", "02"},
              {"A code that does not match the facility in Box 32", "One digit instead of two"}),
        entry("24C", "EMG",
              "Whether the service on this line was an emergency.",
              "Enter Y for an emergency; otherwise leave it blank (some payers ask for N).",
              "Check what your payer wants: many ignore this box on professional claims.", "Y, or blank"),
        entry("24D", "Procedures, Services, or Supplies",
              "The CPT or HCPCS code of the service on this line and up to four modifiers.",
              "Enter the five-character procedure code, then the modifiers in order of importance.",
              "Put the modifier that changes payment most (such as 25 or 59) first.", "CPT/HCPCS code and up to 4 two-character modifiers",
              {"99213", "99214 25", "27447 RT"},
              {"Modifiers missing where the payer needs them", "A code that was not valid on the date of service"}),
        entry("24E", "Diagnosis Pointer",
              "Which of the Box 21 diagnoses (A to L) this line treats.",
              "Enter the letters of the diagnoses that support the service, the main one first, up to four letters.",
              "Point to letters, never to the ICD-10 codes themselves.", "Letters A to L, up to four (AB)",
              {"A", "AB", "ACD"}, {"The ICD-10 code entered instead of its letter", "A letter with no code in Box 21"}),
        entry("24F", "$ Charges",
              "The total charge for the service on this line.",
              "Enter the charge for all the units of the line, dollars left of the line and cents right of it.",
              "The line charges must add up to the total in Box 28.", "Dollars and cents, no $ sign or commas (150 00)",
              {"150 00", "1250 00"}, {"The charge of one unit where several were billed", "Line charges that do not add up to Box 28"}),
        entry("24G", "Days or Units",
              "How many days or units of the service the line bills.",
              "Enter a whole number of units; anesthesia lines take minutes when the payer asks for them.",
              "Units times the unit price should equal the line charge in 24F.", "Whole number (1)", {"1", "4"},
              {"Blank units", "Units that exceed what the payer allows per day"}),
        entry("24H", "EPSDT / Family Plan",
              "Whether the service is part of Medicaid's early and periodic screening (EPSDT) or family planning.",
              "Enter the EPSDT referral code or Y for family planning, only when one of these applies.",
              "Leave it blank on claims that are not Medicaid screening or family planning services."),
        entry("24I", "ID. Qual.",
              "The qualifier of the rendering provider ID written in the shaded part of 24J.",
              "When a non-NPI ID is given in the shaded part of 24J, enter its qualifier here (for example 1B or "
              "G2); leave it blank for the NPI alone.",
              "The NPI itself needs no qualifier; it goes in the unshaded part of 24J."),
        entry("24J", "Rendering Provider ID. #",
              "The ID of the clinician who performed the service on this line.",
              "Enter the individual rendering provider's 10-digit NPI in the unshaded part; a payer-specific ID, "
              "when required, goes in the shaded part with its qualifier in 24I.",
              "When the billing provider in Box 33 is a group, the individual clinician's NPI goes here.",
              "10 digits beginning with 1 or 2, without spaces or dashes", {},
              {"The group NPI of Box 33a entered here", "An NPI with a missing digit"}),
    };
}

} // namespace

// Callers receive a reference to the shared list, not a copy, and may keep it while the program
// runs. The box keys are spelled "10a" with a small letter but "24A" with a capital, so a lookup
// that compares case has to allow for both.
const std::vector<FieldKnowledge>& sub_box_knowledge()
{
    // A function-local static is built on the first call, and C++ guarantees that this happens
    // once even when threads arrive together. It also spares other static objects from depending
    // on the initialisation order of source files.
    static const std::vector<FieldKnowledge> boxes = build();
    return boxes;
}
