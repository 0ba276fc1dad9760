/*
 * Builds the explanatory texts for the boxes of the claim form and hands them out as two constant
 * tables. entry() turns the literals of one box into a record, and the with_ helpers wrap that
 * call to add examples, errors or options. build() collects the whole boxes and most lettered
 * ones, build_sub_boxes() the parts of Boxes 10 and 24 that have entries of their own.
 * CMS1500KnowledgeBase looks a box up in the first table and then in the second, but searches the
 * first only, so moving an entry between them changes what a search can find.
 */
#include "assistant/knowledge/FieldKnowledge.h"

namespace {

// Shared by Boxes 2, 4 and 9, so the three name boxes show the same layout. The comma parts the
// name into fields, which is why the texts of these boxes insist on it.
const char* const kNameFormat = "LAST, FIRST, MI (commas between the parts, no periods)";
// Used by Box 16. Box 18 spells out a longer text of its own, because its TO date may stay empty
// while the patient is still admitted.
const char* const kDateRange = "FROM and TO dates as MM DD YY or MM DD YYYY";
// Used by Boxes 17b and 33a. The sub-box 24J repeats the same words as a literal, so a change here
// has to be made there too.
const char* const kNpiFormat = "10 digits beginning with 1 or 2, without spaces or dashes";

// Turns the UTF-8 literals of one box into a record. Box, name and description are required; the
// other texts can be left off from the right only, so an entry with a format but no tips has to
// pass "" for the tips. All six parameters have the same type, so the compiler does not notice two
// that are swapped, and a swap of description and tips would also shift the search score from 5 to
// 2.
FieldKnowledge entry(const char* box, const char* name, const char* description, const char* instructions = "",
                     const char* tips = "", const char* format = "")
{
    FieldKnowledge knowledge;
    // This is the lookup key. get_field_info() strips "box", "Box", "#" and outer blanks from what
    // it is given, so the key must be the bare number and letter, such as 17b; a key written "Box
    // 17b" could never match.
    knowledge.box = QString::fromUtf8(box);
    knowledge.name = QString::fromUtf8(name);
    knowledge.description = QString::fromUtf8(description);
    // A text that was left off ends up empty. It cannot contain a search word, so it adds nothing
    // to the score: Box 24 has neither instructions nor tips and reaches at most 10 + 5 = 15.
    knowledge.instructions = QString::fromUtf8(instructions);
    knowledge.tips = QString::fromUtf8(tips);
    knowledge.format = QString::fromUtf8(format);
    return knowledge;
}

// Takes the record by value, fills one list and returns it, so the helpers can be nested around
// entry() and the record moves from the inner call to the outer one. Each helper sets a different
// field, so the nesting order does not matter, but applying the same helper twice would replace
// the first list instead of adding to it.
FieldKnowledge with_examples(FieldKnowledge knowledge, QStringList examples)
{
    knowledge.examples = std::move(examples);
    return knowledge;
}

// The errors are for display: search_knowledge() does not read them. A word that should lead to
// the box has to appear in its name, description, instructions or tips as well.
FieldKnowledge with_errors(FieldKnowledge knowledge, QStringList errors)
{
    knowledge.common_errors = std::move(errors);
    return knowledge;
}

// Each pair holds a short key and the explanation that belongs to it. A vector of pairs keeps the
// choices in the order they are written, which a sorted map would not.
FieldKnowledge with_options(FieldKnowledge knowledge, std::vector<std::pair<QString, QString>> options)
{
    knowledge.options = std::move(options);
    return knowledge;
}


// A sub-box entry: the common fields, then its examples and common errors.
FieldKnowledge sub_box(const char* box, const char* name, const char* description, const char* instructions,
                       const char* tips, const char* format = "", QStringList examples = {},
                       QStringList common_errors = {})
{
    // Works from the inside out: entry() makes the texts, then the examples and the errors are
    // moved in. Where a sub-box gives no lists, the empty defaults are assigned over lists that
    // are already empty, which changes nothing.
    return with_errors(with_examples(entry(box, name, description, instructions, tips, format), std::move(examples)),
                       std::move(common_errors));
}

// The parts of Boxes 10 and 24 that can be asked for by their own number. The keys are written 10a
// but 24A; get_field_info() compares this table without regard to case, so 10A and 24a are found
// as well. No key here may also occur in build(), because the whole boxes are tried first and
// would hide it.
std::vector<FieldKnowledge> build_sub_boxes()
{
    // The elements of a braced list are constant, so the vector copies the records out of it;
    // sub_box_knowledge() keeps the result, so that happens once. Several service line texts
    // depend on each other. 24E holds letters that stand for lines of Box 21, so AB means the
    // codes on lines A and B. 24F holds the charge for all units in 24G: 4 units at 37.50 give 150
    // 00. 24I qualifies the ID in the shaded part of 24J, never the NPI below it.
    return {
        sub_box("10a", "Is Patient's Condition Related To: Employment?",
              "Whether the condition treated comes from the patient's job, current or past.",
              "Mark YES or NO. YES points the claim toward workers' compensation.",
              "A YES here usually means the employer's workers' compensation carrier pays first."),
        sub_box("10b", "Is Patient's Condition Related To: Auto Accident?",
              "Whether the condition comes from a motor vehicle accident, and in which state.",
              "Mark YES or NO; with YES, enter the two-letter state code where the accident happened.",
              "Auto claims often need the accident date in Box 14 and go to the auto insurer first.", "YES or NO; state as two letters (IL)"),
        sub_box("10c", "Is Patient's Condition Related To: Other Accident?",
              "Whether the condition comes from an accident other than work or auto (a fall, a sports injury).",
              "Mark YES or NO.", "A YES may bring in a liability carrier; many payers then ask for accident details."),
        sub_box("24A", "Date(s) of Service",
              "The from and to dates of the service on this line.",
              "Enter the from date and, for a single day, the same date again as the to date; a span only for "
              "services billed together over consecutive days.",
              "Each line needs its own dates; a to date before the from date is rejected.", "MM DD YY or MM DD YYYY",
              {"03 07 26 to 03 07 26", "03012026 to 03052026"},
              {"To date missing or before the from date", "A date of service in the future",
               "A span of days for a service that happened once"}),
        sub_box("24B", "Place of Service",
              "The two-digit code for where the service on this line was performed.",
              "Enter the CMS place of service code that matches the actual location.",
              "11 is the office, 21 an inpatient hospital, 22 an outpatient hospital, 23 the emergency room, 02 and "
              "10 telehealth.", "2 digits (11)", {"11", "22", "02"},
              {"A code that does not match the facility in Box 32", "One digit instead of two"}),
        sub_box("24C", "EMG",
              "Whether the service on this line was an emergency.",
              "Enter Y for an emergency; otherwise leave it blank (some payers ask for N).",
              "Check what your payer wants: many ignore this box on professional claims.", "Y, or blank"),
        sub_box("24D", "Procedures, Services, or Supplies",
              "The CPT or HCPCS code of the service on this line and up to four modifiers.",
              "Enter the five-character procedure code, then the modifiers in order of importance.",
              "Put the modifier that changes payment most (such as 25 or 59) first.", "CPT/HCPCS code and up to 4 two-character modifiers",
              {"99213", "99214 25", "27447 RT"},
              {"Modifiers missing where the payer needs them", "A code that was not valid on the date of service"}),
        sub_box("24E", "Diagnosis Pointer",
              "Which of the Box 21 diagnoses (A to L) this line treats.",
              "Enter the letters of the diagnoses that support the service, the main one first, up to four letters.",
              "Point to letters, never to the ICD-10 codes themselves.", "Letters A to L, up to four (AB)",
              {"A", "AB", "ACD"}, {"The ICD-10 code entered instead of its letter", "A letter with no code in Box 21"}),
        sub_box("24F", "$ Charges",
              "The total charge for the service on this line.",
              "Enter the charge for all the units of the line, dollars left of the line and cents right of it.",
              "The line charges must add up to the total in Box 28.", "Dollars and cents, no $ sign or commas (150 00)",
              {"150 00", "1250 00"}, {"The charge of one unit where several were billed", "Line charges that do not add up to Box 28"}),
        sub_box("24G", "Days or Units",
              "How many days or units of the service the line bills.",
              "Enter a whole number of units; anesthesia lines take minutes when the payer asks for them.",
              "Units times the unit price should equal the line charge in 24F.", "Whole number (1)", {"1", "4"},
              {"Blank units", "Units that exceed what the payer allows per day"}),
        sub_box("24H", "EPSDT / Family Plan",
              "Whether the service is part of Medicaid's early and periodic screening (EPSDT) or family planning.",
              "Enter the EPSDT referral code or Y for family planning, only when one of these applies.",
              "Leave it blank on claims that are not Medicaid screening or family planning services."),
        sub_box("24I", "ID. Qual.",
              "The qualifier of the rendering provider ID written in the shaded part of 24J.",
              "When a non-NPI ID is given in the shaded part of 24J, enter its qualifier here (for example 1B or "
              "G2); leave it blank for the NPI alone.",
              "The NPI itself needs no qualifier; it goes in the unshaded part of 24J."),
        sub_box("24J", "Rendering Provider ID. #",
              "The ID of the clinician who performed the service on this line.",
              "Enter the individual rendering provider's 10-digit NPI in the unshaded part; a payer-specific ID, "
              "when required, goes in the shaded part with its qualifier in 24I.",
              "When the billing provider in Box 33 is a group, the individual clinician's NPI goes here.",
              "10 digits beginning with 1 or 2, without spaces or dashes", {},
              {"The group NPI of Box 33a entered here", "An NPI with a missing digit"}),
    };
}


// Lists the boxes in the order of the form. That order is visible outside: search_knowledge()
// sorts stably, so boxes with equal scores come out as they are pushed here. Keys must differ,
// even when case is ignored, because get_field_info() returns the first match and a second entry
// with the same key would never be reached.
std::vector<FieldKnowledge> build()
{
    // The records may move in memory while the vector grows. That is harmless here, because no
    // address is given out until field_knowledge() holds the finished table.
    std::vector<FieldKnowledge> boxes;
    // The options separate group from other by where the coverage comes from: a plan through an
    // employer or union is group, one bought individually is other. The instructions, the tip
    // about commercial plans and the last error all rest on that split, so they have to change
    // together.
    boxes.push_back(with_errors(
        with_options(entry("1", "Insurance Type", "The type of coverage or program this claim is billed to.",
                           "Mark exactly one box with an X: Medicare, Medicaid, TRICARE, CHAMPVA, Group Health "
                           "Plan, FECA Black Lung or Other.",
                           "Commercial and HMO plans, auto, liability and workers' compensation claims all use "
                           "Other."),
                     {{"medicare", "Federal coverage for people 65 and over, some people with disabilities and "
                                   "people with end-stage renal disease"},
                      {"medicaid", "Coverage under a state Medicaid program"},
                      {"tricare", "The health program for military members, retirees and their families"},
                      {"champva", "The Veterans Affairs program for eligible spouses, dependents and survivors "
                                  "of certain veterans"},
                      {"group", "Coverage through an employer or union group health plan"},
                      {"feca", "Federal Employees' Compensation Act and Black Lung benefits"},
                      {"other", "Any other coverage: individual commercial plans, HMOs, auto, liability or "
                                "workers' compensation"}}),
        {"More than one box marked", "Box 1 left empty",
         "The marked type does not fit the payer or the ID in Box 1a",
         "Group Health Plan marked on a workers' compensation, auto or liability claim instead of Other"}));
    // The examples carry a remark in brackets, so they are texts to show, not values that could be
    // typed into the box as they stand. Length alone does not identify a Medicare number:
    // 1EG4TE5MK73 and the TRICARE sample 12345678901 both have 11 characters.
    boxes.push_back(with_errors(
        with_examples(entry("1a", "Insured's ID Number",
                            "The member or subscriber ID that the billed payer gave the insured.",
                            "Enter the ID number exactly as it appears on the insurance card; when the payer gave "
                            "the patient a member ID of their own, use that one.",
                            "For Medicare enter the patient's 11-character MBI, whether Medicare pays first or "
                            "second.",
                            "As printed on the card, letters and digits only; a Medicare MBI is 11 characters "
                            "typed without dashes"),
                      {"1EG4TE5MK73 (a Medicare MBI typed without dashes)",
                       "XYZ123456789 (a commercial ID with its letter prefix)",
                       "12345678901 (an 11-digit TRICARE benefits number)"}),
        {"The subscriber's ID used when the patient has an ID of their own",
         "Dashes typed into an MBI, or a commercial ID's letter prefix left off",
         "An old SSN-based Medicare number used instead of the MBI",
         "An ID from a different payer than the one billed"}));
    // The suffix stays with the last name because commas separate the parts. "SMITH JR, JOHN, A"
    // splits into SMITH JR, JOHN and A, whereas "SMITH, JR, JOHN" would make JR the first name.
    // "DOE, JANE" shows that the third part is simply dropped when there is no middle initial.
    boxes.push_back(with_errors(
        with_examples(entry("2", "Patient's Name", "The full name of the person who received the services.",
                            "Enter the last name, first name and middle initial separated by commas; a suffix such "
                            "as JR goes right after the last name.",
                            "Spell the name as it appears on the patient's insurance card and leave out titles and "
                            "credentials.",
                            kNameFormat),
                      {"SMITH, JOHN, A", "SMITH JR, JOHN, A", "GARCIA-LOPEZ, MARIA", "DOE, JANE"}),
        {"A nickname or former surname that differs from the card", "A suffix placed after the first name",
         "Titles or credentials such as DR or MD added", "Periods typed after initials"}));
    // The year needs four digits because patients can be of any age: 03 07 24 could be a child
    // born in 2024 or someone born in 1924. Boxes 14, 16 and 18 accept the short year, as their
    // dates lie close to the treatment.
    boxes.push_back(with_errors(
        entry("3", "Patient's Birth Date / Sex",
              "The patient's date of birth and sex, which the payer uses to identify the patient.",
              "Enter the birth date with a four-digit year and mark M or F with an X.",
              "When the patient's sex is not known, leave both sex boxes empty instead of guessing.",
              "MM DD YYYY (for example 03 07 1985) and one X in M or F"),
        {"A two-digit birth year", "Both M and F marked", "A birth date or sex that differs from the payer's records",
         "Month and day swapped"}));
    // The insured named here is the person that Boxes 6, 7 and 11a refer to, so their texts depend
    // on this one. In workers' compensation the employer holds the policy, which is why the
    // employer takes the insured's place here and in Box 7.
    boxes.push_back(with_errors(
        entry("4", "Insured's Name", "The name of the policyholder for the coverage shown in Box 1a.",
              "Enter the insured's last name, first name and middle initial with commas; for workers' compensation "
              "enter the employer's name.",
              "For Medicare claims fill this box only when another plan pays before Medicare.", kNameFormat),
        {"The patient's name entered when someone else holds the policy", "A name that differs from the insured's card",
         "The injured worker named instead of the employer on a workers' compensation claim"}));
    // The slashes in the format separate the three lines of the address and are not typed. This
    // box takes a ZIP code of 5 or 9 digits, while the billing address in Box 33 asks for ZIP+4.
    boxes.push_back(with_errors(
        entry("5", "Patient's Address", "The patient's permanent home address.",
              "Enter the street on the first line, city and state on the second and the ZIP code on the third, "
              "without punctuation.",
              "Use the permanent residence, not a school or temporary address.",
              "Street / City and two-letter state / ZIP code of 5 or 9 digits; no periods, commas or # signs"),
        {"A temporary, school or mail-forwarding address", "Periods, commas or # signs in the address",
         "A ZIP code or state abbreviation that is not valid"}));
    // Self follows the member ID, not the family tie. A child with a member ID of their own has
    // that ID in Box 1a and is reported as Self; the same child billed under a parent's ID is
    // reported as Child. The tip, the option texts and the second error state this one rule and
    // must agree with Box 1a.
    boxes.push_back(with_errors(
        with_options(entry("6", "Patient Relationship to Insured", "How the patient is related to the insured named in Box 4.",
                           "Mark one box with an X: Self, Spouse, Child or Other.",
                           "A dependent billed under a member ID of their own is reported as Self."),
                     {{"self", "The patient is the policyholder, or a dependent billed under an ID of their own"},
                      {"spouse", "The patient is the insured's husband, wife or partner as the plan defines it"},
                      {"child", "The patient is the insured's dependent child as the plan defines it"},
                      {"other", "Any other relationship, such as a ward or another dependent"}}),
        {"More than one box marked", "Child marked for a dependent billed under their own ID",
         "Self marked while Boxes 2 and 4 name different people", "Left empty although Box 4 is filled"}));
    // This box follows Box 4: the address is wanted when an insured is named there, and an empty
    // box beside a filled Box 4 is the first error listed.
    boxes.push_back(with_errors(
        entry("7", "Insured's Address", "The permanent address of the insured named in Box 4.",
              "When Box 4 is filled, enter the insured's street, city, state and ZIP code on three lines without "
              "punctuation.",
              "For workers' compensation claims enter the employer's address here."),
        {"Left empty while Box 4 is filled", "Punctuation or # signs in the address",
         "The patient's address copied although the insured lives elsewhere"}));
    // Boxes that are no longer used keep an entry, so that a lookup gets an explanation instead of
    // null and their former subject can still be found. A search for "marital" scores 5 for the
    // description and 2 for the tip, 7 in all, and leads here.
    boxes.push_back(entry("8", "Reserved for NUCC Use",
                          "A reserved box that once held marital, employment and student status.",
                          "Leave this box blank.",
                          "The 02/12 form no longer reports marital, employment or student status anywhere."));
    // Box 11d decides whether Boxes 9, 9a and 9d are filled: YES calls for all three, otherwise
    // they stay empty. The rule is told from both sides, here and in 9a and 11d, so a change to it
    // touches all of these entries.
    boxes.push_back(with_errors(
        entry("9", "Other Insured's Name", "The holder of a second policy that may also cover the patient.",
              "When Box 11d is marked YES, enter that policyholder's last name, first name and middle initial, and "
              "fill Boxes 9a and 9d as well.",
              "Leave Boxes 9 to 9d empty when the patient has no other coverage.", kNameFormat),
        {"Box 9 filled while Box 11d is not YES, or the reverse", "Box 9 filled without 9a and 9d",
         "The primary insured from Box 4 repeated here"}));
    // Medigap claims to Medicare are special in two places: here a prefix goes before the policy
    // number, and in 9d the insurer's identifier replaces the plan name.
    boxes.push_back(with_errors(
        entry("9a", "Other Insured's Policy or Group Number",
              "The policy or group number of the second coverage named in Box 9.",
              "Enter the other policy's number without hyphens or spaces.",
              "On Medigap claims to Medicare, put MEDIGAP, MG or MGAP before the policy number."),
        {"Hyphens or spaces inside the number", "The primary policy number from Box 11 repeated here",
         "Left empty while Box 11d is YES"}));
    // 9b and 9c have the same name as Box 8, so the description is what tells a reader which
    // former content is meant.
    boxes.push_back(entry("9b", "Reserved for NUCC Use",
                          "A reserved box that once held the other insured's date of birth and sex.",
                          "Leave this box blank.",
                          "Nothing in an electronic claim fills this box, so payers ignore anything entered."));
    boxes.push_back(entry("9c", "Reserved for NUCC Use",
                          "A reserved box that once held the other insured's employer or school.",
                          "Leave this box blank.",
                          "Leave it empty unless a payer's own instructions ask for something here."));
    boxes.push_back(with_examples(
        entry("9d", "Insurance Plan Name or Program Name", "The plan or program name of the second coverage named in Box 9.",
              "Enter the name of the other insured's plan or program.",
              "Medigap claims to Medicare carry the Medigap insurer's identifier here instead of a name."),
        {"ACME HEALTH PPO", "STATE MEDICAID", "TRICARE FOR LIFE"}));
    // The option keys such as 10a_employment only label the three answers; get_field_info() does
    // not look at them. A lookup of 10a goes on to the sub-box table and finds the fuller entry
    // there, while a search can return just this one for all three lines.
    boxes.push_back(with_errors(
        with_options(entry("10", "Is Patient's Condition Related To",
                           "Three yes-or-no answers on whether the condition comes from employment, a car accident "
                           "or another accident.",
                           "Mark YES or NO on each of lines 10a, 10b and 10c; after a YES on 10b add the two-letter "
                           "state where the accident happened.",
                           "A YES tells the payer that workers' compensation or auto coverage may have to pay first."),
                     {{"10a_employment", "YES when the condition comes from the patient's current or past job"},
                      {"10b_auto", "YES when the condition comes from a car accident; add the state of the accident"},
                      {"10c_other", "YES when the condition comes from any other accident, such as a fall"}}),
        {"Both YES and NO marked on one line", "YES on 10b without the state of the accident",
         "NO answered for an injury at work or in an accident"}));
    // Unlike 10a to 10c, this part has its entry in the main table, so the search covers it. As in
    // Box 1a, the examples add their meaning in brackets, and only the two characters in front are
    // the code.
    boxes.push_back(with_examples(
        entry("10d", "Claim Codes", "Condition codes that some payers want for special claim situations.",
              "Enter the condition code the payer asks for; separate two or more codes with three blanks.",
              "The approved code list is published by the NUCC on its website."),
        {"W2 (workers' compensation duplicate of the original bill)", "W3 (workers' compensation first-level appeal)",
         "AA (abortion performed because of rape)", "DR (disaster related)"}));
    // For Medicare an empty box and NONE are not the same: NONE states that no other insurance
    // pays first, while a blank leaves the question open. That is why the tip asks for the word
    // and the last error names the blank.
    boxes.push_back(with_errors(
        entry("11", "Insured's Policy Group or FECA Number",
              "The group or policy number of the coverage in Box 1a, or the FECA number for a federal employee's "
              "work injury.",
              "Enter the group or policy number as printed on the insurance card, without hyphens or spaces.",
              "Medicare claims need this box: enter NONE when Medicare pays first.",
              "Letters and digits as on the card; a FECA number has 9 characters"),
        {"The member ID from Box 1a entered instead of the group number", "Hyphens or spaces inside the number",
         "A Medicare claim with this box empty instead of NONE"}));
    // With Self in Box 6 the patient and the insured are one person, so a birth date of 03 07 1985
    // in Box 3 has to appear here unchanged.
    boxes.push_back(entry("11a", "Insured's Date of Birth / Sex", "The birth date and sex of the insured named in Box 4.",
                          "Enter the insured's birth date as MM DD YYYY and mark M or F with an X.",
                          "When Box 6 says Self this matches Box 3."));
    boxes.push_back(entry("11b", "Other Claim ID",
                          "A claim number from another payer, mostly the claim number of an auto or workers' "
                          "compensation carrier.",
                          "Enter the qualifier Y4 to the left of the dotted line and the carrier's claim number to "
                          "its right.",
                          "Fill it on auto and workers' compensation claims whenever the claim number is known."));
    // Has the same name as 9d but describes the coverage of Box 1a, not the second one. A search
    // for "plan name" gives both boxes 10 points, and 9d comes first because it is pushed first.
    boxes.push_back(with_examples(
        entry("11c", "Insurance Plan Name or Program Name", "The plan or program name of the coverage in Box 1a.",
              "Enter the name of the insured's plan or program.",
              "Some payers, Medicare among them, want the primary payer's ID here when another plan pays first."),
        {"ACME HEALTH HMO", "MEDICARE PART B", "STATE EMPLOYEES PLAN"}));
    // This is the answer that Boxes 9, 9a and 9d depend on. The errors cover both directions: YES
    // with those boxes empty, and NO with another policyholder named.
    boxes.push_back(with_errors(
        entry("11d", "Is There Another Health Benefit Plan?", "Whether the patient has coverage besides the plan in Box 1.",
              "Mark YES or NO; after YES fill Boxes 9, 9a and 9d.",
              "Keep this answer and Boxes 9 to 9d consistent so that benefits can be coordinated."),
        {"YES marked but Boxes 9, 9a and 9d left empty", "NO marked while Box 9 names other coverage",
         "Both boxes marked"}));
    // There are two valid forms: SOF, which stands for a signed release kept in the chart, or a
    // handwritten signature, which needs its date beside it.
    boxes.push_back(with_errors(
        entry("12", "Patient's or Authorized Person's Signature",
              "The patient's signature, or that of a person allowed to sign, releasing the records the claim needs.",
              "Enter SOF when a signed release is kept on file, or have the patient sign and date the box.",
              "Keep the signed release in the patient's chart and renew it as the payer requires.",
              "SOF, or a handwritten name with the date as MM DD YY or MM DD YYYY"),
        {"SOF entered without a signed release in the chart", "A handwritten name without a date",
         "Left empty although a release is on file"}));
    // Box 12 releases records, this box directs the payment. Leaving this one blank is allowed,
    // and the cost is that the money may go to the insured, whereas an empty Box 12 is listed as
    // an error when a release is on file.
    boxes.push_back(entry("13", "Insured's or Authorized Person's Signature",
                          "The insured's authorization to pay benefits directly to the provider.",
                          "Enter SOF or Signature on File when the insured's authorization is on file; otherwise "
                          "leave it blank.",
                          "Without it the payer may send the payment to the insured instead of the practice."));
    // The box serves two meanings, so the date says little without its qualifier: 03 07 2026 with
    // 431 is the onset of symptoms, and with 484 the first day of the last menstrual period.
    boxes.push_back(entry("14", "Date of Current Illness, Injury, or Pregnancy (LMP)",
                          "The date the present illness or injury began, or for a pregnancy the first day of the "
                          "last menstrual period.",
                          "Enter the date, then the qualifier to the right of the dotted line: 431 for onset of "
                          "symptoms, 484 for last menstrual period.",
                          "Use 484 with the LMP date for a pregnancy.",
                          "MM DD YY or MM DD YYYY, followed by qualifier 431 or 484"));
    // The order is the reverse of Box 14: here the qualifier comes first and the date after it.
    boxes.push_back(entry("15", "Other Date", "Another date about the condition or treatment, named by a qualifier.",
                          "Enter the qualifier (such as 454 initial treatment, 304 latest visit or 439 accident), "
                          "then the date.",
                          "Medicare does not require this box."));
    boxes.push_back(entry("16", "Dates Patient Unable to Work in Current Occupation",
                          "The period when the employed patient could not work at their usual job.",
                          "Enter the FROM and TO dates of the time the patient could not work.",
                          "Keep this consistent with Box 10a when the condition is job-related.", kDateRange));
    // The box holds one provider, so the tip ranks the roles. When a referring and a supervising
    // provider both took part, the referring one is entered with DN and the other is left out.
    boxes.push_back(entry("17", "Name of Referring Provider or Other Source",
                          "The provider who referred, ordered or supervised the services on the claim.",
                          "Enter the qualifier DN (referring), DK (ordering) or DQ (supervising), then the "
                          "provider's first name, middle initial, last name and credentials.",
                          "When several providers fit, report the referring one first, then ordering, then "
                          "supervising."));
    // The qualifier has a small box of its own here. In 32b and 33b it is written directly in
    // front of the ID instead.
    boxes.push_back(entry("17a", "Other ID Number", "An ID of the Box 17 provider other than the NPI, with its qualifier.",
                          "Enter the qualifier (0B state license, G2 commercial number) in the small box and the ID "
                          "beside it.",
                          "Leave 17a empty on Medicare claims; the NPI in 17b is enough."));
    // Ten digits with the right first digit are not enough, because the last digit of an NPI is a
    // check digit: 1234567893 passes and 1234567890 does not. The format text does not mention
    // this, so the second error does.
    boxes.push_back(with_errors(
        entry("17b", "NPI", "The 10-digit National Provider Identifier of the Box 17 provider.",
              "Enter the referring or ordering provider's 10-digit NPI.",
              "Look the number up in the national registry; Medicare requires it for every ordered or referred "
              "service.",
              kNpiFormat),
        {"The billing provider's NPI entered instead of the referring provider's",
         "A number that is not 10 digits or fails the check digit",
         "A provider not enrolled to order or refer for Medicare"}));
    // The format is written out instead of using kDateRange, since a stay that has not ended has a
    // FROM date and no TO date.
    boxes.push_back(entry("18", "Hospitalization Dates Related to Current Services",
                          "The admission and discharge dates of a hospital stay tied to the services billed.",
                          "Enter the admission date as FROM and the discharge date as TO; leave TO empty while the "
                          "patient is still admitted.",
                          "Fill it when the services were given during or because of a related inpatient stay.",
                          "FROM and TO dates as MM DD YY or MM DD YYYY (TO empty while still admitted)"));
    boxes.push_back(entry("19", "Additional Claim Information", "Extra claim details that a payer asks for.",
                          "Enter the information the payer's instructions call for, starting with its qualifier when "
                          "one applies.",
                          "Medicare uses this box for details such as the name and dose of an unlisted drug."));
    // The price has no decimal point, so the last two digits are the cents: $120.00 is written
    // 12000, and 120 would read as $1.20. Box 28 differs, with dollars and cents in separate
    // spaces.
    boxes.push_back(entry("20", "Outside Lab?",
                          "Whether the claim includes purchased services performed by someone other than the "
                          "billing provider.",
                          "Mark YES and enter the purchase price when purchased services are billed, then fill Box "
                          "32; otherwise mark NO.",
                          "Only one price fits, so bill each purchased service on its own claim.",
                          "X in YES or NO; price without $ or decimal point, cents included (12000 for $120.00)"));
    // Lines A to L give the twelve places, and the letter is what 24E points to. Moving a code
    // therefore changes the meaning of the service lines: if the code on line A is removed and B
    // moves up, a pointer B suddenly names another diagnosis or none.
    boxes.push_back(with_errors(
        entry("21", "Diagnosis or Nature of Illness or Injury",
              "The ICD indicator and up to twelve diagnosis codes for the claim.",
              "Enter 0 as the ICD indicator for ICD-10-CM, then the diagnosis codes on lines A to L with the main "
              "diagnosis on line A.",
              "Code to the highest specificity and point each service line to its diagnoses in Box 24E.",
              "ICD Ind 0; up to 12 codes on lines A-L, left-justified"),
        {"ICD indicator missing or wrong", "A code that is not valid or not specific enough on the date of service",
         "A description typed instead of a code"}));
    // The two halves belong together: 7 or 8 says what to do with the earlier claim, and the
    // payer's number says which claim that is. An empty box means an original claim.
    boxes.push_back(entry("22", "Resubmission Code / Original Ref. No.",
                          "Marks a claim as a replacement or void of one already processed, with the payer's "
                          "original claim number.",
                          "Enter 7 to replace or 8 to void a prior claim on the left and the payer's original claim "
                          "number on the right.",
                          "Leave it empty on original claims."));
    // With room for one number, two services under different authorizations cannot share a claim,
    // even if patient and date are the same.
    boxes.push_back(with_errors(
        entry("23", "Prior Authorization Number", "The number the payer gave when it authorized the service.",
              "Enter the authorization, referral or CLIA number exactly as issued, without hyphens or spaces.",
              "Only one number fits, so bill services under different authorizations on separate claims."),
        {"Hyphens or spaces inside the number", "More than one number entered",
         "An authorization that expired or covers another service or date"}));
    // The general entry for the service lines; lookups of 24A to 24J go on to the sub-box table.
    // Because the search does not read that table, this description is what lets it reach the
    // columns: "diagnosis pointer" scores 5 here. A column name taken out of this text may no
    // longer be found by a search.
    boxes.push_back(entry("24", "Service Line Information",
                          "Up to six service lines, each with dates of service (24A), place of service (24B), "
                          "procedure code and modifiers (24D), diagnosis pointer (24E), charges (24F), units (24G) "
                          "and rendering provider ID (24J)."));
    // An EIN and an SSN both have nine digits, so without the X the number does not show which one
    // it is. An EIN printed as 12-3456789 is entered as 123456789.
    boxes.push_back(entry("25", "Federal Tax I.D. Number", "The EIN or SSN of the billing provider in Box 33.",
                          "Enter the nine-digit number without a hyphen and mark either SSN or EIN.",
                          "The tax ID must belong to the same provider as Box 33 and match the payer's enrollment.",
                          "9 digits without a hyphen (123456789) and one X in SSN or EIN"));
    boxes.push_back(entry("26", "Patient's Account No.", "The patient's account number in the practice's own billing system.",
                          "Enter the account number the practice uses for this patient.",
                          "Payers return it on remittances, which makes posting payments easier."));
    boxes.push_back(entry("27", "Accept Assignment",
                          "Whether the provider accepts the payer's allowed amount as payment under assignment.",
                          "Mark YES or NO.", "Medicare participating providers always mark YES."));
    // The total covers the up to six lines of Box 24. Lines of 150 00 and 1250 00 give 1400 00,
    // and each line charge already includes its units, so they are not multiplied again.
    boxes.push_back(with_errors(
        entry("28", "Total Charge", "The total of all charges in Box 24F on this claim.",
              "Enter the sum of the line charges, with dollars and cents in their own spaces.",
              "Add the lines again before sending; the total must equal their sum.",
              "Dollars and cents without $ or commas, for example 1250 00"),
        {"A total that differs from the sum of the lines", "A dollar sign or commas typed",
         "A negative amount entered"}));
    // Uses the layout of Box 28, so that 20 dollars is 20 00. The difference between the two boxes
    // is no longer entered anywhere, as Box 30 explains.
    boxes.push_back(entry("29", "Amount Paid",
                          "What the patient or other payers already paid toward the covered services on this claim.",
                          "Enter the amount paid in the same dollars-and-cents layout as Box 28.",
                          "For Medicare enter only what the patient paid for covered services."));
    // The name says "Rsvd" where Boxes 8, 9b and 9c say "Reserved". A search for "reserved"
    // therefore gives those three 10 + 5 = 15 points, but this box only the 5 of its description.
    boxes.push_back(entry("30", "Rsvd for NUCC Use", "A reserved box that once held the balance due.",
                          "Leave this box blank.", "Payers work out the balance themselves."));
    boxes.push_back(entry("31", "Signature of Physician or Supplier",
                          "The physician's or supplier's attestation, with credentials and the date.",
                          "Enter the provider's signature, Signature on File or SOF, and the date.",
                          "Medicare accepts SOF or a computer-generated name."));
    // This is where the service took place, while Box 33 is who asks for payment. The place of
    // service code in 24B has to fit the facility named here. Since one location fits, services at
    // two places need two claims.
    boxes.push_back(entry("32", "Service Facility Location Information",
                          "The name and address of the place where the services were given.",
                          "Enter the facility's name, street, and city, state and ZIP code on three lines without "
                          "punctuation.",
                          "Give the physical location, never a PO box, and report only one location per claim."));
    // Three boxes are named just NPI, and the description tells whose number is meant. A search
    // for "npi" ranks 33a first with 20 points, this box next with 18 and 17b after it with 13.
    boxes.push_back(entry("32a", "NPI", "The NPI of the service facility named in Box 32.",
                          "Enter the facility's 10-digit NPI.",
                          "Fill it only when the facility is not the billing provider itself."));
    // Qualifier and ID run together: G2 with the ID 12345 is written G212345.
    boxes.push_back(entry("32b", "Other ID", "An ID of the service facility other than its NPI, with its qualifier.",
                          "Enter the qualifier followed directly by the ID, without a space.",
                          "Fill it only when the payer asks for its own facility ID."));
    // Boxes 25 and 33a must belong to the provider named here. A practice that receives its mail
    // at a PO box still enters its street address.
    boxes.push_back(entry("33", "Billing Provider Info & Ph #",
                          "The name, address and phone number of the provider asking for payment.",
                          "Enter the phone number beside the title, then the name, street, and city, state and "
                          "ZIP+4 on three lines.",
                          "Use a street address; a PO box is not accepted as the billing address."));
    // When a group bills, two NPIs appear on the claim: the group's here and the clinician's in
    // 24J on each service line. The error lists of both entries name the mix-up, each from its own
    // side.
    boxes.push_back(with_errors(
        entry("33a", "NPI", "The NPI of the billing provider in Box 33.", "Enter the billing provider's 10-digit NPI.",
              "When a group bills, the group's NPI goes here and each clinician's NPI goes in Box 24J.", kNpiFormat),
        {"A clinician's own NPI entered when the group bills",
         "An NPI that does not match the name in Box 33 or the tax ID in Box 25",
         "A number that is not 10 digits or fails the check digit"}));
    // ZZ announces a taxonomy code, which describes the provider's specialty and is not an ID
    // number; the description names it separately for that reason.
    boxes.push_back(entry("33b", "Other ID",
                          "An ID of the billing provider other than its NPI, or its taxonomy code, with its qualifier.",
                          "Enter the qualifier followed directly by the number: 0B state license, G2 commercial "
                          "number or ZZ taxonomy.",
                          "Fill it only when the payer asks for it."));
    return boxes;
}

} // namespace

// The table is built on the first call and kept until the program ends. The language guarantees
// that this happens once, even when several threads call at the same time. Pointers from
// get_field_info() and in search hits lead into this vector, so it is constant and must never be
// rebuilt or resized.
const std::vector<FieldKnowledge>& field_knowledge()
{
    static const std::vector<FieldKnowledge> boxes = build();
    return boxes;
}

const std::vector<FieldKnowledge>& sub_box_knowledge()
{
    // A separate static from the one above, so it is built when a lookup first finds no match
    // among the whole boxes. Asking for 24 does not need it, asking for 24E does. Pointers to its
    // entries stay valid in the same way.
    static const std::vector<FieldKnowledge> boxes = build_sub_boxes();
    return boxes;
}
