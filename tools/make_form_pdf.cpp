// make_form_pdf OUT.pdf
//
// Draws the blank CMS-1500 (02/12) claim form on one US Letter page and lays one form widget over
// every field of PdfFieldMap, named so that the field-id rule gives back the table's form id.
// The page is drawn in drop-out red; the widgets draw nothing, so the page prints cleanly and the
// application can lay its own inputs over the picture. The output is the same on every run.

#include "form/FieldId.h"
#include "form/PdfFieldMap.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;

// Drawing of the form in points, origin at the top-left corner of the page, y growing down.
struct HRule {
    double y, x0, x1, weight;
};
struct VRule {
    double x, y0, y1, weight;
    bool dotted;
};
struct Shade {
    double x, y, width, height;
};
enum class Align { Left, Centre, Right };
struct Label {
    const char* text;
    double x, baseline, size;
    bool bold;
    Align align;
};

// Horizontal rules: y, x from, x to, weight.
const HRule kHRules[] = {
    {94, 17, 595, 1}, // frame top (top of Box 1 row)
    {754, 17, 595, 1}, // frame bottom (below 32a/33a row)
    {119.5, 17, 595, 0.5}, // Box 1 row / Box 2-4 row, just below the 1a field
    {142, 17, 595, 0.5}, // full-width band rule
    {166, 17, 595, 0.5}, // full-width band rule
    {214, 17, 595, 0.5}, // full-width band rule
    {310, 17, 595, 0.5}, // full-width band rule
    {334, 17, 595, 0.5}, // full-width band rule
    {190, 17, 226.8, 0.5}, // Box 5 city/state | zip/phone
    {190, 370.8, 595, 0.5}, // Box 7 city/state | zip/phone
    {238, 17, 226.8, 0.5}, // 9 | 9a | 9b | 9c
    {238, 370.8, 595, 0.5}, // 11 | 11a | 11b | 11c
    {262, 17, 226.8, 0.5}, // 9 | 9a | 9b | 9c
    {262, 370.8, 595, 0.5}, // 11 | 11a | 11b | 11c
    {286, 17, 226.8, 0.5}, // 9 | 9a | 9b | 9c
    {286, 370.8, 595, 0.5}, // 11 | 11a | 11b | 11c
    {382, 17, 595, 1}, // section boundary: Box 12/13 | Box 14-16
    {406, 17, 595, 0.5}, // full-width band rule
    {430, 17, 595, 0.5}, // full-width band rule
    {454, 17, 595, 0.5}, // full-width band rule
    {502, 17, 595, 0.5}, // full-width band rule
    {526, 17, 595, 0.5}, // full-width band rule
    {670, 17, 595, 0.5}, // full-width band rule
    {694, 17, 595, 0.5}, // full-width band rule
    {418, 226.8, 370.8, 0.3}, // 17a (shaded) | 17b split
    {478, 370.8, 595, 0.5}, // Box 22 | Box 23
    {550, 17, 595, 0.5}, // 24 line 1 | line 2
    {574, 17, 595, 0.5}, // 24 line 2 | line 3
    {598, 17, 595, 0.5}, // 24 line 3 | line 4
    {622, 17, 595, 0.5}, // 24 line 4 | line 5
    {646, 17, 595, 0.5}, // 24 line 5 | line 6
    {742, 169.2, 595, 0.5}, // top of 32a/32b and 33a/33b cells
    {478, 30, 56, 0.3}, // Box 21 underline of a diagnosis part (upper row)
    {478, 61, 93, 0.3}, // Box 21 underline of a diagnosis part (upper row)
    {478, 224, 250, 0.3}, // Box 21 underline of a diagnosis part (upper row)
    {478, 255, 287, 0.3}, // Box 21 underline of a diagnosis part (upper row)
};
// Vertical rules: x, y from, y to, weight, dotted.
const VRule kVRules[] = {
    {17, 94, 754, 1, false}, // frame left
    {595, 94, 754, 1, false}, // frame right
    {226.8, 119.5, 334, 0.5, false}, // left|middle block, Box 2..9d
    {370.8, 94, 382, 0.5, false}, // middle|right block, Box 1..13
    {198, 166, 190, 0.5, false}, // Box 5 CITY | STATE
    {543.6, 166, 190, 0.5, false}, // Box 7 CITY | STATE
    {117, 190, 214, 0.5, false}, // Box 5 ZIP | TELEPHONE
    {464.4, 190, 214, 0.5, false}, // Box 7 ZIP | TELEPHONE
    {226.8, 382, 430, 0.5, false}, // 14|15 and 17|17a-b
    {370.8, 382, 502, 0.5, false}, // 15|16, 17ab|18, 19|20, 21|22-23
    {236.4, 406, 418, 0.3, false}, // 17a qualifier cell, left
    {254.4, 406, 418, 0.3, false}, // 17a qualifier cell, right
    {455, 430, 454, 0.3, false}, // Box 20 YES/NO | $ CHARGES
    {522, 442, 454, 0.3, true}, // Box 20 dollars | cents
    {457.2, 462, 478, 0.3, false}, // Box 22 CODE | ORIGINAL REF. NO. (below the title line)
    {82.8, 514, 526, 0.3, false}, // header lower half: 24A From | To
    {147.6, 502, 526, 0.5, false}, // header: 24A | 24B
    {169.2, 502, 526, 0.5, false}, // header: 24B | 24C
    {190.8, 502, 526, 0.5, false}, // header: 24C | 24D
    {241.2, 520.5, 526, 0.3, false}, // header lower half: CPT | modifier 1
    {262.8, 520.5, 526, 0.3, false}, // header lower half: mod 1 | 2
    {284.4, 520.5, 526, 0.3, false}, // header lower half: mod 2 | 3
    {306, 520.5, 526, 0.3, false}, // header lower half: mod 3 | 4
    {327.6, 502, 526, 0.5, false}, // header: 24D | 24E
    {363.6, 502, 526, 0.5, false}, // header: 24E | 24F
    {428.4, 502, 526, 0.5, false}, // header: 24F | 24G
    {457.2, 502, 526, 0.5, false}, // header: 24G | 24H
    {475.2, 502, 526, 0.5, false}, // header: 24H | 24I
    {496.8, 502, 526, 0.5, false}, // header: 24I | 24J
    {169.2, 670, 694, 0.5, false}, // 25|26
    {262.8, 670, 694, 0.5, false}, // 26|27
    {370.8, 670, 694, 0.5, false}, // 27|28
    {457.2, 670, 694, 0.5, false}, // 28|29
    {536.4, 670, 694, 0.5, false}, // 29|30
    {432, 682, 694, 0.3, true}, // 28 dollars|cents
    {513, 682, 694, 0.3, true}, // 29 dollars|cents
    {577, 682, 694, 0.3, true}, // 30 dollars|cents
    {169.2, 694, 754, 0.5, false}, // 31|32
    {370.8, 694, 754, 0.5, false}, // 32|33
    {262.8, 742, 754, 0.5, false}, // 32a|32b
    {457.2, 742, 754, 0.5, false}, // 33a|33b
};
// Vertical rules of service line 1; line k is drawn 24*(k-1) lower.
const VRule kServiceLineVRules[] = {
    {82.8, 538, 550, 0.5, false}, // unshaded half: 24A From | To
    {147.6, 538, 550, 0.5, false}, // unshaded half: 24A | 24B
    {169.2, 538, 550, 0.5, false}, // unshaded half: 24B | 24C
    {190.8, 538, 550, 0.5, false}, // unshaded half: 24C | 24D
    {241.2, 538, 550, 0.5, false}, // unshaded half: CPT | modifier 1
    {262.8, 538, 550, 0.5, false}, // unshaded half: mod 1 | 2
    {284.4, 538, 550, 0.5, false}, // unshaded half: mod 2 | 3
    {306, 538, 550, 0.5, false}, // unshaded half: mod 3 | 4
    {327.6, 538, 550, 0.5, false}, // unshaded half: 24D | 24E
    {363.6, 538, 550, 0.5, false}, // unshaded half: 24E | 24F
    {410.4, 538, 550, 0.3, true}, // unshaded half: 24F dollars | cents
    {428.4, 538, 550, 0.5, false}, // unshaded half: 24F | 24G
    {457.2, 538, 550, 0.5, false}, // unshaded half: 24G | 24H
    {475.2, 538, 550, 0.5, false}, // unshaded half: 24H | 24I
    {496.8, 538, 550, 0.5, false}, // unshaded half: 24I | 24J
    {475.2, 526, 538, 0.5, false}, // shaded half: 24H|24I / 24I|24J kept
    {496.8, 526, 538, 0.5, false}, // shaded half: 24H|24I / 24I|24J kept
    {39.6, 540, 550, 0.3, true}, // date MM|DD|YY
    {61.2, 540, 550, 0.3, true}, // date MM|DD|YY
    {104.4, 540, 550, 0.3, true}, // date MM|DD|YY
    {126, 540, 550, 0.3, true}, // date MM|DD|YY
};
// Shaded areas: x, y, width, height.
const Shade kShades[] = {
    {17, 526, 578, 12}, // 24 line 1 supplemental (shaded upper half, 24A-24J)
    {226.8, 406, 144, 12}, // 17a shaded upper half
    {262.8, 742, 108, 12}, // 32b shaded
    {457.2, 742, 137.8, 12}, // 33b shaded
};
// Texts: text, x, baseline, size, bold, alignment.
const Label kLabels[] = {
    {"1.", 21, 475, 6.5, true, Align::Left}, // Box 21 diagnosis number (08/05)
    {"3.", 214, 475, 6.5, true, Align::Left}, // Box 21 diagnosis number (08/05)
    {"2.", 21, 499, 6.5, true, Align::Left}, // Box 21 diagnosis number (08/05)
    {"4.", 214, 499, 6.5, true, Align::Left}, // Box 21 diagnosis number (08/05)
    {".", 57.5, 475, 8, true, Align::Left}, // Box 21 printed decimal point (08/05)
    {".", 251.5, 475, 8, true, Align::Left}, // Box 21 printed decimal point (08/05)
    {".", 57.5, 499, 8, true, Align::Left}, // Box 21 printed decimal point (08/05)
    {".", 251.5, 499, 8, true, Align::Left}, // Box 21 printed decimal point (08/05)
    {"HEALTH INSURANCE CLAIM FORM", 18, 64, 11, true, Align::Left}, // form heading
    {"APPROVED BY NATIONAL UNIFORM CLAIM COMMITTEE (NUCC) 02/12", 18, 74, 6, false, Align::Left}, // approval line
    {"PICA", 30, 91.5, 6, true, Align::Left}, // PICA, left (small box at 19-27 x 84-92)
    {"PICA", 582, 91.5, 6, true, Align::Right}, // PICA, right (small box at 585-593 x 84-92)
    {"NUCC Instruction Manual available at: www.nucc.org", 17, 765, 6.5, true, Align::Left}, // footer left
    {"PLEASE PRINT OR TYPE", 306, 765, 8, true, Align::Centre}, // footer centre
    {"APPROVED OMB-0938-1197 FORM 1500 (02-12)", 595, 765, 6.5, true, Align::Right}, // footer right
    {"1.", 19.5, 100.5, 6, false, Align::Left}, // box title
    {"MEDICARE", 30, 100.5, 6, false, Align::Left}, // Box 1 program label over its check box
    {"MEDICAID", 68.4, 100.5, 6, false, Align::Left}, // Box 1 program label over its check box
    {"TRICARE", 118.8, 100.5, 6, false, Align::Left}, // Box 1 program label over its check box
    {"CHAMPVA", 183.6, 100.5, 6, false, Align::Left}, // Box 1 program label over its check box
    {"GROUP", 234, 100.5, 6, false, Align::Left}, // Box 1 program label over its check box
    {"FECA", 291.6, 100.5, 6, false, Align::Left}, // Box 1 program label over its check box
    {"OTHER", 334.8, 100.5, 6, false, Align::Left}, // Box 1 program label over its check box
    {"HEALTH PLAN", 234, 106.5, 5, false, Align::Left},
    {"BLK LUNG", 291.6, 106.5, 5, false, Align::Left},
    {"(Medicare#)", 30, 116.5, 5, false, Align::Left}, // Box 1 ID-type, right of the check box
    {"(Medicaid#)", 80.4, 116.5, 5, false, Align::Left}, // Box 1 ID-type, right of the check box
    {"(ID#/DoD#)", 130.8, 116.5, 5, false, Align::Left}, // Box 1 ID-type, right of the check box
    {"(Member ID#)", 195.6, 116.5, 5, false, Align::Left}, // Box 1 ID-type, right of the check box
    {"(ID#)", 246, 116.5, 5, false, Align::Left}, // Box 1 ID-type, right of the check box
    {"(ID#)", 303.6, 116.5, 5, false, Align::Left}, // Box 1 ID-type, right of the check box
    {"(ID#)", 346.8, 116.5, 5, false, Align::Left}, // Box 1 ID-type, right of the check box
    {"1a. INSURED'S I.D. NUMBER", 372.8, 100.5, 6, false, Align::Left}, // box title
    {"(For Program in Item 1)", 515, 100.5, 5.5, false, Align::Left},
    {"2. PATIENT'S NAME (Last Name, First Name, Middle Initial)", 19, 125.3, 6, false, Align::Left}, // box title
    {"3. PATIENT'S BIRTH DATE", 228.8, 125.3, 6, false, Align::Left}, // box title
    {"SEX", 327, 125.3, 6, false, Align::Left}, // box title
    {"MM", 238.5, 130.6, 4.5, false, Align::Left}, // date sub-label
    {"DD", 260, 130.6, 4.5, false, Align::Left}, // date sub-label
    {"YY", 286, 130.6, 4.5, false, Align::Left}, // date sub-label
    {"M", 306, 140, 6, false, Align::Left},
    {"F", 342.5, 140, 6, false, Align::Left},
    {"4. INSURED'S NAME (Last Name, First Name, Middle Initial)", 372.8, 125.3, 6, false, Align::Left}, // box title
    {"5. PATIENT'S ADDRESS (No., Street)", 19, 148.5, 6, false, Align::Left}, // box title
    {"6. PATIENT RELATIONSHIP TO INSURED", 228.8, 148.5, 6, false, Align::Left}, // box title
    {"Self", 234, 164, 6, false, Align::Left}, // Box 6 label, left of its check box
    {"Spouse", 262.5, 164, 6, false, Align::Left}, // Box 6 label, left of its check box
    {"Child", 298, 164, 6, false, Align::Left}, // Box 6 label, left of its check box
    {"Other", 332, 164, 6, false, Align::Left}, // Box 6 label, left of its check box
    {"7. INSURED'S ADDRESS (No., Street)", 372.8, 148.5, 6, false, Align::Left}, // box title
    {"CITY", 19, 172.5, 6, false, Align::Left}, // box title
    {"STATE", 200, 172.5, 6, false, Align::Left}, // box title
    {"8. PATIENT STATUS", 228.8, 172.5, 6, false, Align::Left}, // 08/05 wording; 02/12: 8. RESERVED FOR NUCC USE
    {"Single", 238, 188, 6, false, Align::Left}, // 08/05 Box 8 label
    {"Married", 282, 188, 6, false, Align::Left}, // 08/05 Box 8 label
    {"Other", 331, 188, 6, false, Align::Left}, // 08/05 Box 8 label
    {"Employed", 229.5, 212, 5.5, false, Align::Left},
    {"Full-Time", 284, 206, 5, false, Align::Left},
    {"Student", 286, 212, 5, false, Align::Left},
    {"Part-Time", 326.5, 206, 5, false, Align::Left},
    {"Student", 329, 212, 5, false, Align::Left},
    {"CITY", 372.8, 172.5, 6, false, Align::Left}, // box title
    {"STATE", 545.6, 172.5, 6, false, Align::Left}, // box title
    {"ZIP CODE", 19, 196.5, 6, false, Align::Left}, // box title
    {"TELEPHONE (Include Area Code)", 119, 196.5, 6, false, Align::Left}, // box title
    {"(", 118.5, 211, 8, false, Align::Left},
    {")", 145.5, 211, 8, false, Align::Left},
    {"ZIP CODE", 372.8, 196.5, 6, false, Align::Left}, // box title
    {"TELEPHONE (Include Area Code)", 466.4, 196.5, 6, false, Align::Left}, // box title
    {"(", 476.5, 211, 8, false, Align::Left},
    {")", 505.5, 211, 8, false, Align::Left},
    {"9. OTHER INSURED'S NAME (Last Name, First Name, Middle Initial)", 19, 220.5, 6, false, Align::Left}, // box title
    {"10. IS PATIENT'S CONDITION RELATED TO:", 228.8, 220.5, 6, false, Align::Left}, // box title
    {"11. INSURED'S POLICY GROUP OR FECA NUMBER", 372.8, 220.5, 6, false, Align::Left}, // box title
    {"a. OTHER INSURED'S POLICY OR GROUP NUMBER", 19, 244.5, 6, false, Align::Left}, // box title
    {"a. EMPLOYMENT? (Current or Previous)", 228.8, 244.5, 6, false, Align::Left}, // box title
    {"a. INSURED'S DATE OF BIRTH", 372.8, 244.5, 6, false, Align::Left}, // box title
    {"SEX", 520, 244.5, 6, false, Align::Left}, // box title
    {"MM", 391, 250, 4.5, false, Align::Left}, // date sub-label
    {"DD", 413, 250, 4.5, false, Align::Left}, // date sub-label
    {"YY", 438, 250, 4.5, false, Align::Left}, // date sub-label
    {"M", 493, 260, 6, false, Align::Left},
    {"F", 543.5, 260, 6, false, Align::Left},
    {"b. OTHER INSURED'S DATE OF BIRTH", 19, 268.5, 6, false, Align::Left}, // 08/05 wording; 02/12: b. RESERVED FOR NUCC USE
    {"SEX", 160, 268.5, 6, false, Align::Left}, // box title
    {"MM", 24, 274, 4.5, false, Align::Left}, // date sub-label
    {"DD", 46, 274, 4.5, false, Align::Left}, // date sub-label
    {"YY", 70, 274, 4.5, false, Align::Left}, // date sub-label
    {"M", 133, 284, 6, false, Align::Left},
    {"F", 176.5, 284, 6, false, Align::Left},
    {"b. AUTO ACCIDENT?", 228.8, 268.5, 6, false, Align::Left}, // box title
    {"PLACE (State)", 336, 268.5, 5, false, Align::Left},
    {"b. EMPLOYER'S NAME OR SCHOOL NAME", 372.8, 268.5, 6, false, Align::Left}, // 08/05 wording; 02/12: b. OTHER CLAIM ID (Designated by NUCC)
    {"c. EMPLOYER'S NAME OR SCHOOL NAME", 19, 292.5, 6, false, Align::Left}, // 08/05 wording; 02/12: c. RESERVED FOR NUCC USE
    {"c. OTHER ACCIDENT?", 228.8, 292.5, 6, false, Align::Left}, // box title
    {"c. INSURANCE PLAN NAME OR PROGRAM NAME", 372.8, 292.5, 6, false, Align::Left}, // box title
    {"d. INSURANCE PLAN NAME OR PROGRAM NAME", 19, 316.5, 6, false, Align::Left}, // box title
    {"10d. RESERVED FOR LOCAL USE", 228.8, 316.5, 6, false, Align::Left}, // 08/05 wording; 02/12: 10d. CLAIM CODES (Designated by NUCC)
    {"d. IS THERE ANOTHER HEALTH BENEFIT PLAN?", 372.8, 316.5, 6, false, Align::Left}, // box title
    {"YES", 275, 260, 6, false, Align::Left},
    {"NO", 318, 260, 6, false, Align::Left},
    {"YES", 275, 284, 6, false, Align::Left},
    {"NO", 318, 284, 6, false, Align::Left},
    {"YES", 275, 308, 6, false, Align::Left},
    {"NO", 318, 308, 6, false, Align::Left},
    {"YES", 397, 332, 6, false, Align::Left},
    {"NO", 433, 332, 6, false, Align::Left},
    {"If yes, complete items 9, 9a, and 9d.", 447, 332, 5, false, Align::Left}, // 02/12; 08/05: If yes, return to and complete item 9 a-d.
    {"READ BACK OF FORM BEFORE COMPLETING & SIGNING THIS FORM.", 194, 341, 6.5, true, Align::Centre},
    {"12. PATIENT'S OR AUTHORIZED PERSON'S SIGNATURE I authorize the release of any medical or other information necessary", 19, 349, 5.2, false, Align::Left},
    {"to process this claim. I also request payment of government benefits either to myself or to the party who accepts assignment", 19, 355.5, 5.2, false, Align::Left},
    {"below.", 19, 362, 5.2, false, Align::Left},
    {"SIGNED", 19, 380, 6, false, Align::Left},
    {"DATE", 252, 380, 6, false, Align::Left},
    {"13. INSURED'S OR AUTHORIZED PERSON'S SIGNATURE I authorize", 372.8, 341, 5.2, false, Align::Left},
    {"payment of medical benefits to the undersigned physician or supplier for", 372.8, 347.5, 5.2, false, Align::Left},
    {"services described below.", 372.8, 354, 5.2, false, Align::Left},
    {"SIGNED", 372.8, 380, 6, false, Align::Left},
    {"14. DATE OF CURRENT:", 19, 388.5, 6, false, Align::Left}, // 08/05; 02/12: 14. DATE OF CURRENT ILLNESS, INJURY, or PREGNANCY (LMP)  + QUAL.
    {"ILLNESS (First symptom) OR", 100, 394, 5, false, Align::Left},
    {"INJURY (Accident) OR", 100, 399.5, 5, false, Align::Left},
    {"PREGNANCY(LMP)", 100, 405, 5, false, Align::Left},
    {"15. IF PATIENT HAS HAD SAME OR SIMILAR ILLNESS.", 228.8, 388.5, 5.2, false, Align::Left}, // 08/05; 02/12: 15. OTHER DATE + QUAL.
    {"GIVE FIRST DATE", 228.8, 398, 5, false, Align::Left},
    {"16. DATES PATIENT UNABLE TO WORK IN CURRENT OCCUPATION", 372.8, 388.5, 6, false, Align::Left}, // box title
    {"FROM", 374, 404, 5.5, false, Align::Left},
    {"TO", 489, 404, 5.5, false, Align::Left},
    {"MM", 25, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"DD", 47, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"YY", 71, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"MM", 279, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"DD", 301, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"YY", 325, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"MM", 402, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"DD", 424, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"YY", 448, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"MM", 503, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"DD", 525, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"YY", 549, 393.5, 4.5, false, Align::Left}, // date sub-label
    {"17. NAME OF REFERRING PROVIDER OR OTHER SOURCE", 19, 412.5, 6, false, Align::Left}, // box title
    {"17a.", 227.8, 415.5, 4.5, false, Align::Left},
    {"17b.", 227.8, 427.5, 4.5, false, Align::Left},
    {"NPI", 244, 427.5, 5, true, Align::Left},
    {"18. HOSPITALIZATION DATES RELATED TO CURRENT SERVICES", 372.8, 412.5, 6, false, Align::Left}, // box title
    {"FROM", 374, 428, 5.5, false, Align::Left},
    {"TO", 489, 428, 5.5, false, Align::Left},
    {"MM", 402, 417.5, 4.5, false, Align::Left}, // date sub-label
    {"DD", 424, 417.5, 4.5, false, Align::Left}, // date sub-label
    {"YY", 448, 417.5, 4.5, false, Align::Left}, // date sub-label
    {"MM", 503, 417.5, 4.5, false, Align::Left}, // date sub-label
    {"DD", 525, 417.5, 4.5, false, Align::Left}, // date sub-label
    {"YY", 549, 417.5, 4.5, false, Align::Left}, // date sub-label
    {"19. RESERVED FOR LOCAL USE", 19, 436.5, 6, false, Align::Left}, // 08/05; 02/12: 19. ADDITIONAL CLAIM INFORMATION (Designated by NUCC)
    {"20. OUTSIDE LAB?", 372.8, 436.5, 6, false, Align::Left}, // box title
    {"$ CHARGES", 459, 436.5, 6, false, Align::Left}, // box title
    {"YES", 397, 452, 6, false, Align::Left},
    {"NO", 433, 452, 6, false, Align::Left},
    {"21. DIAGNOSIS OR NATURE OF ILLNESS OR INJURY (Relate Items 1, 2, 3 or 4 to Item 24E by Line)", 19, 460.5, 6, false, Align::Left}, // 08/05; 02/12: 21. DIAGNOSIS OR NATURE OF ILLNESS OR INJURY Relate A-L to service line below (24E)  ICD Ind.
    {"22. MEDICAID RESUBMISSION", 372.8, 460.5, 6, false, Align::Left}, // 08/05; 02/12: 22. RESUBMISSION
    {"CODE", 372.8, 465.5, 5, false, Align::Left},
    {"ORIGINAL REF. NO.", 459.8, 465.5, 5, false, Align::Left},
    {"23. PRIOR AUTHORIZATION NUMBER", 372.8, 484.5, 6, false, Align::Left}, // box title
    {"24.   A.", 19, 508.5, 6, false, Align::Left},
    {"DATE(S) OF SERVICE", 45, 508.5, 6, false, Align::Left},
    {"From", 38, 515.5, 5.5, false, Align::Left},
    {"To", 108, 515.5, 5.5, false, Align::Left},
    {"MM", 22, 523.5, 4.5, false, Align::Left},
    {"DD", 44, 523.5, 4.5, false, Align::Left},
    {"YY", 66, 523.5, 4.5, false, Align::Left},
    {"MM", 87, 523.5, 4.5, false, Align::Left},
    {"DD", 109, 523.5, 4.5, false, Align::Left},
    {"YY", 131, 523.5, 4.5, false, Align::Left},
    {"B.", 149.5, 507.5, 5, false, Align::Left},
    {"PLACE OF", 149.2, 514, 4, false, Align::Left},
    {"SERVICE", 149.2, 520, 4, false, Align::Left},
    {"C.", 171, 507.5, 5, false, Align::Left},
    {"EMG", 171, 516, 5, false, Align::Left},
    {"D. PROCEDURES, SERVICES, OR SUPPLIES", 193, 507.5, 5.5, false, Align::Left},
    {"(Explain Unusual Circumstances)", 200, 513.5, 5, false, Align::Left},
    {"CPT/HCPCS", 195, 519.5, 5, false, Align::Left},
    {"MODIFIER", 270, 519.5, 5, false, Align::Left},
    {"E.", 329.5, 507.5, 5, false, Align::Left},
    {"DIAGNOSIS", 329.5, 514, 4.5, false, Align::Left},
    {"POINTER", 331, 520, 4.5, false, Align::Left},
    {"F.", 366, 507.5, 5, false, Align::Left},
    {"$ CHARGES", 378, 516, 5.5, false, Align::Left},
    {"G.", 430.5, 507.5, 5, false, Align::Left},
    {"DAYS", 431, 513, 4.5, false, Align::Left},
    {"OR", 431, 518.5, 4.5, false, Align::Left},
    {"UNITS", 431, 524, 4.5, false, Align::Left},
    {"H.", 459, 507.5, 5, false, Align::Left},
    {"EPSDT", 459, 513, 4.2, false, Align::Left},
    {"Family", 459, 518.5, 4.2, false, Align::Left},
    {"Plan", 459, 524, 4.2, false, Align::Left},
    {"I.", 477.5, 507.5, 5, false, Align::Left},
    {"ID.", 477.5, 514, 4.5, false, Align::Left},
    {"QUAL.", 477.5, 520, 4.5, false, Align::Left},
    {"J.", 499, 507.5, 5, false, Align::Left},
    {"RENDERING", 520, 513, 5.5, false, Align::Left},
    {"PROVIDER ID. #", 517, 521, 5.5, false, Align::Left},
    {"25. FEDERAL TAX I.D. NUMBER", 19, 676.5, 6, false, Align::Left}, // box title
    {"SSN", 132.5, 681, 5, false, Align::Left},
    {"EIN", 147.5, 681, 5, false, Align::Left},
    {"26. PATIENT'S ACCOUNT NO.", 171.2, 676.5, 6, false, Align::Left}, // box title
    {"27. ACCEPT ASSIGNMENT?", 264.8, 676.5, 6, false, Align::Left}, // box title
    {"(For govt. claims, see back)", 264.8, 681.5, 5, false, Align::Left},
    {"YES", 282, 692, 6, false, Align::Left},
    {"NO", 318, 692, 6, false, Align::Left},
    {"28. TOTAL CHARGE", 372.8, 676.5, 6, false, Align::Left}, // box title
    {"$", 373, 692, 7, false, Align::Left},
    {"29. AMOUNT PAID", 459.2, 676.5, 6, false, Align::Left}, // box title
    {"$", 460, 692, 7, false, Align::Left},
    {"30. BALANCE DUE", 538.4, 676.5, 6, false, Align::Left}, // 08/05; 02/12: 30. Rsvd for NUCC Use
    {"$", 539, 692, 7, false, Align::Left},
    {"31. SIGNATURE OF PHYSICIAN OR SUPPLIER", 19, 700.5, 5.5, false, Align::Left},
    {"INCLUDING DEGREES OR CREDENTIALS", 19, 706.5, 5.5, false, Align::Left},
    {"(I certify that the statements on the reverse", 19, 712.5, 5.5, false, Align::Left},
    {"apply to this bill and are made a part thereof.)", 19, 718.5, 5.5, false, Align::Left},
    {"SIGNED", 19, 751, 6, false, Align::Left},
    {"DATE", 80, 751, 6, false, Align::Left},
    {"32. SERVICE FACILITY LOCATION INFORMATION", 171.2, 700.5, 6, false, Align::Left}, // box title
    {"a.", 171.2, 751, 6, true, Align::Left},
    {"b.", 264.8, 751, 6, true, Align::Left},
    {"33. BILLING PROVIDER INFO & PH #", 372.8, 700.5, 6, false, Align::Left}, // box title
    {"(", 492.5, 704, 8, false, Align::Left},
    {")", 520.5, 704, 8, false, Align::Left},
    {"a.", 372, 747.5, 4.5, true, Align::Left}, // top-left corner of 33a (the 33a field starts at 377)
    {"b.", 457.5, 747.5, 4, true, Align::Left}, // top-left corner of 33b (the 33b field starts at 461), small to stay clear of it
};

// Right-margin section labels, rotated to read bottom to top, on an arrowed line.
struct MarginLabel {
    const char* text;
    double centre, line_from, line_to;
};
const MarginLabel kMarginLabels[] = {
    {"CARRIER", 51, 10, 92},
    {"PATIENT AND INSURED INFORMATION", 238, 96, 380},
    {"PHYSICIAN OR SUPPLIER INFORMATION", 568, 384, 752},
};
constexpr double kMarginLineX = 604;
constexpr double kMarginLabelSize = 6.5;

constexpr int kServiceLines = 6;
constexpr double kServiceLineStep = 24;
constexpr double kServiceLineNumberX = 8.5;
constexpr double kServiceLineNumberBaseline = 542;
constexpr double kNpiLabelX = 478.5;
constexpr double kNpiLabelBaseline = 546.5;

// Frame of the claim area; every field except the carrier block lies inside it.
constexpr double kFrameLeft = 17, kFrameTop = 94, kFrameRight = 595, kFrameBottom = 754;

// "PICA" squares beside the two PICA labels.
const Shade kPicaSquares[] = {{19, 84, 8, 8}, {585, 84, 8, 8}};
// The QR code's place at the top left.
const Shade kQrArea = {18, 14, 36, 36};

struct Rgb {
    double r, g, b;
};
const Rgb kRed = {0.890, 0.118, 0.141};   // drop-out red
const Rgb kShadeTint = {0.980, 0.839, 0.851};
const Rgb kBlack = {0, 0, 0};

std::string number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return text;
}

std::string pdf_literal(const std::string& text)
{
    std::string out = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back(')');
    return out;
}

// Advance widths of the two page fonts, in ems, for the printable ASCII range.
struct FontWidths {
    double regular[128] = {};
    double bold[128] = {};

    double width(const std::string& text, double size, bool is_bold) const
    {
        double ems = 0;
        for (const char c : text) {
            const unsigned char code = static_cast<unsigned char>(c);
            ems += code < 128 ? (is_bold ? bold[code] : regular[code]) : 0.6;
        }
        return ems * size;
    }
};

// Page content with top-left coordinates; flips y for PDF on the way out.
class ContentStream final {
public:
    explicit ContentStream(const FontWidths& widths) : m_widths(widths) {}

    void stroke_colour(const Rgb& c) { m_ops += number(c.r) + " " + number(c.g) + " " + number(c.b) + " RG\n"; }
    void fill_colour(const Rgb& c) { m_ops += number(c.r) + " " + number(c.g) + " " + number(c.b) + " rg\n"; }

    void line(double x0, double y0, double x1, double y1, double weight, bool dotted)
    {
        m_ops += number(weight) + " w " + (dotted ? "[0.8 1.2] 0 d " : "[] 0 d ");
        m_ops += number(x0) + " " + number(flip(y0)) + " m " + number(x1) + " " + number(flip(y1)) + " l S\n";
    }

    void fill_rect(double x, double y, double width, double height)
    {
        m_ops += number(x) + " " + number(flip(y + height)) + " " + number(width) + " " + number(height) + " re f\n";
    }

    void stroke_rect(double x, double y, double width, double height, double weight)
    {
        m_ops += number(weight) + " w [] 0 d " + number(x) + " " + number(flip(y + height)) + " " + number(width)
            + " " + number(height) + " re S\n";
    }

    void fill_triangle(double x0, double y0, double x1, double y1, double x2, double y2)
    {
        m_ops += number(x0) + " " + number(flip(y0)) + " m " + number(x1) + " " + number(flip(y1)) + " l " + number(x2)
            + " " + number(flip(y2)) + " l h f\n";
    }

    // x is the left end, the centre or the right end of the text, by alignment.
    void text(const std::string& text, double x, double baseline, double size, bool bold, Align align)
    {
        const double width = m_widths.width(text, size, bold);
        const double left = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
        m_ops += std::string("BT /") + (bold ? "FB " : "FR ") + number(size) + " Tf 1 0 0 1 " + number(left) + " "
            + number(flip(baseline)) + " Tm " + pdf_literal(text) + " Tj ET\n";
    }

    // Text turned a quarter turn anticlockwise, centred on (x, centre_y).
    void rotated_text(const std::string& text, double x, double centre_y, double size, bool bold)
    {
        const double width = m_widths.width(text, size, bold);
        const double baseline_x = x + 0.36 * size; // glyphs hang to the left of a rotated baseline
        m_ops += std::string("BT /") + (bold ? "FB " : "FR ") + number(size) + " Tf 0 1 -1 0 " + number(baseline_x)
            + " " + number(flip(centre_y + width / 2)) + " Tm " + pdf_literal(text) + " Tj ET\n";
    }

    const std::string& ops() const { return m_ops; }

private:
    static double flip(double y) { return kPageHeight - y; }

    const FontWidths& m_widths;
    std::string m_ops;
};

struct Rect {
    double x, y, width, height;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

// The ink bounds of a label: cap height above the baseline, descenders below.
Rect label_bounds(const Label& label, const FontWidths& widths)
{
    const double width = widths.width(label.text, label.size, label.bold);
    const double left = label.align == Align::Left ? label.x
        : label.align == Align::Centre             ? label.x - width / 2
                                                   : label.x - width;
    const bool descends = std::string(label.text).find_first_of("gjpqyQ(),;") != std::string::npos;
    const double cap_height = 0.72 * label.size;
    return {left, label.baseline - cap_height, width, cap_height + (descends ? 0.21 * label.size : 0)};
}

std::vector<Label> all_labels()
{
    static const char* const line_numbers[kServiceLines] = {"1", "2", "3", "4", "5", "6"};
    std::vector<Label> labels(std::begin(kLabels), std::end(kLabels));
    for (int line = 0; line < kServiceLines; ++line) {
        const double step = kServiceLineStep * line;
        labels.push_back({line_numbers[line], kServiceLineNumberX, kServiceLineNumberBaseline + step, 11,
                          true, Align::Centre});
        labels.push_back({"NPI", kNpiLabelX, kNpiLabelBaseline + step, 5, true, Align::Left});
    }
    return labels;
}

std::vector<VRule> all_vertical_rules()
{
    std::vector<VRule> rules(std::begin(kVRules), std::end(kVRules));
    for (int line = 0; line < kServiceLines; ++line) {
        for (VRule rule : kServiceLineVRules) {
            rule.y0 += kServiceLineStep * line;
            rule.y1 += kServiceLineStep * line;
            rules.push_back(rule);
        }
    }
    return rules;
}

std::vector<Shade> all_shades()
{
    std::vector<Shade> shades;
    for (const Shade& shade : kShades) {
        const bool service_line_band = shade.y == 526 && shade.x == kFrameLeft;
        for (int line = 0; line < (service_line_band ? kServiceLines : 1); ++line)
            shades.push_back({shade.x, shade.y + kServiceLineStep * line, shade.width, shade.height});
    }
    return shades;
}

// The QR code's look: finder, timing and alignment patterns of a 25-module symbol with a fixed
// scatter of data modules. It marks the place of the printed code; it encodes nothing.
void draw_qr_look(ContentStream& page)
{
    constexpr int kModules = 25;
    const double module = kQrArea.width / kModules;
    bool dark[kModules][kModules] = {};
    bool reserved[kModules][kModules] = {};
    auto square = [&](int top, int left, int size, bool value) {
        for (int r = top; r < top + size; ++r)
            for (int c = left; c < left + size; ++c) {
                dark[r][c] = value;
                reserved[r][c] = true;
            }
    };
    const int finders[3][2] = {{0, 0}, {0, kModules - 7}, {kModules - 7, 0}};
    for (const auto& f : finders) {
        const int top = f[0], left = f[1];
        for (int r = std::max(0, top - 1); r <= std::min(kModules - 1, top + 7); ++r)
            for (int c = std::max(0, left - 1); c <= std::min(kModules - 1, left + 7); ++c)
                reserved[r][c] = true; // the white separator around each finder
        square(top, left, 7, true);
        square(top + 1, left + 1, 5, false);
        square(top + 2, left + 2, 3, true);
    }
    square(16, 16, 5, true);
    square(17, 17, 3, false);
    square(18, 18, 1, true);
    for (int i = 8; i < kModules - 8; ++i) {
        dark[6][i] = dark[i][6] = i % 2 == 0;
        reserved[6][i] = reserved[i][6] = true;
    }
    unsigned state = 1500;
    for (int r = 0; r < kModules; ++r)
        for (int c = 0; c < kModules; ++c) {
            state = state * 1103515245u + 12345u;
            if (!reserved[r][c])
                dark[r][c] = ((state >> 16) & 3u) < 2u;
        }
    page.fill_colour(kBlack);
    for (int r = 0; r < kModules; ++r) {
        for (int c = 0; c < kModules;) {
            if (!dark[r][c]) {
                ++c;
                continue;
            }
            int run = 1;
            while (c + run < kModules && dark[r][c + run])
                ++run;
            page.fill_rect(kQrArea.x + c * module, kQrArea.y + r * module, run * module, module);
            c += run;
        }
    }
}

void draw_margin_labels(ContentStream& page, const FontWidths& widths)
{
    page.stroke_colour(kRed);
    page.fill_colour(kRed);
    for (const MarginLabel& label : kMarginLabels) {
        const double half = widths.width(label.text, kMarginLabelSize, true) / 2 + 3;
        page.line(kMarginLineX, label.line_from, kMarginLineX, label.centre - half, 0.5, false);
        page.line(kMarginLineX, label.centre + half, kMarginLineX, label.line_to, 0.5, false);
        page.fill_triangle(kMarginLineX, label.line_from - 1, kMarginLineX - 1.6, label.line_from + 3,
                           kMarginLineX + 1.6, label.line_from + 3);
        page.fill_triangle(kMarginLineX, label.line_to + 1, kMarginLineX - 1.6, label.line_to - 3,
                           kMarginLineX + 1.6, label.line_to - 3);
        page.rotated_text(label.text, kMarginLineX, label.centre, kMarginLabelSize, true);
    }
}

std::string draw_page(const FontWidths& widths)
{
    ContentStream page(widths);
    page.fill_colour(kShadeTint);
    for (const Shade& shade : all_shades())
        page.fill_rect(shade.x, shade.y, shade.width, shade.height);

    page.stroke_colour(kRed);
    for (const HRule& rule : kHRules)
        page.line(rule.x0, rule.y, rule.x1, rule.y, rule.weight, false);
    for (const VRule& rule : all_vertical_rules())
        page.line(rule.x, rule.y0, rule.x, rule.y1, rule.weight, rule.dotted);

    // The printed squares of the check boxes sit just inside their widgets.
    for (const auto& entry : PdfFieldMap::all()) {
        const PdfFieldPosition& p = entry.second;
        if (std::string(p.type) == "checkbox")
            page.stroke_rect(p.x + 0.5, p.y + 0.5, p.width - 1, p.height - 1, 0.5);
    }
    for (const Shade& square : kPicaSquares)
        page.stroke_rect(square.x, square.y, square.width, square.height, 0.5);

    page.fill_colour(kRed);
    for (const Label& label : all_labels())
        page.text(label.text, label.x, label.baseline, label.size, label.bold, label.align);

    draw_margin_labels(page, widths);
    draw_qr_look(page);
    return page.ops();
}

// ---- Checks: every field sits in its own box, clear of rules and printed text ----

bool overlaps(double a0, double a1, double b0, double b1, double tolerance)
{
    return std::min(a1, b1) - std::max(a0, b0) > tolerance;
}

std::vector<std::string> drawing_collisions(const FontWidths& widths)
{
    constexpr double kTolerance = 0.3; // a rule may touch a field's edge
    std::vector<std::string> problems;
    const std::vector<VRule> verticals = all_vertical_rules();
    const std::vector<Label> labels = all_labels();
    for (const auto& entry : PdfFieldMap::all()) {
        const std::string& id = entry.first;
        const PdfFieldPosition& p = entry.second;
        const Rect field{double(p.x), double(p.y), double(p.width), double(p.height)};
        const bool carrier = id.find("mailing_address") != std::string::npos;
        if (!carrier
            && (field.x < kFrameLeft || field.y < kFrameTop || field.right() > kFrameRight
                || field.bottom() > kFrameBottom))
            problems.push_back(id + " leaves the frame");
        for (const HRule& rule : kHRules) {
            if (rule.y - field.y > kTolerance && field.bottom() - rule.y > kTolerance
                && overlaps(rule.x0, rule.x1, field.x, field.right(), kTolerance))
                problems.push_back(id + " is crossed by the rule at y " + number(rule.y));
        }
        for (const VRule& rule : verticals) {
            if (rule.dotted) // dotted separators may run through a date or amount
                continue;
            if (rule.x - field.x > kTolerance && field.right() - rule.x > kTolerance
                && overlaps(rule.y0, rule.y1, field.y, field.bottom(), kTolerance))
                problems.push_back(id + " is crossed by the rule at x " + number(rule.x));
        }
        for (const Label& label : labels) {
            const Rect ink = label_bounds(label, widths);
            if (overlaps(ink.x, ink.right(), field.x, field.right(), kTolerance)
                && overlaps(ink.y, ink.bottom(), field.y, field.bottom(), kTolerance))
                problems.push_back(id + " covers the text \"" + label.text + "\"");
        }
    }
    // Printed text clear of every solid rule.
    for (const Label& label : labels) {
        const Rect ink = label_bounds(label, widths);
        for (const HRule& rule : kHRules) {
            if (rule.y - ink.y > kTolerance && ink.bottom() - rule.y > kTolerance
                && overlaps(rule.x0, rule.x1, ink.x, ink.right(), kTolerance))
                problems.push_back(std::string("the text \"") + label.text + "\" is crossed by the rule at y "
                                   + number(rule.y));
        }
        for (const VRule& rule : verticals) {
            if (rule.x - ink.x > kTolerance && ink.right() - rule.x > kTolerance
                && overlaps(rule.y0, rule.y1, ink.y, ink.bottom(), kTolerance))
                problems.push_back(std::string("the text \"") + label.text + "\" is crossed by the rule at x "
                                   + number(rule.x));
        }
    }
    return problems;
}

// ---- Widgets ----

struct WidgetPlan {
    std::string form_id;
    std::string terminal_name; // the widget's own /T under topmostSubform[0].Page1[0]
    bool checkbox;
    fz_rect rect; // PDF coordinates
};

std::string upper(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// "_1_MEDICARE----0-_1_MEDICARE[0]": the box and name, the serial number, a short name.
std::string terminal_name_for(const std::string& form_id, int serial)
{
    static const std::string prefix = "page1_0_";
    const std::string name = form_id.substr(prefix.size());
    const size_t first_break = name.find('_');
    const size_t last_break = name.rfind('_');
    std::string short_name = name.substr(0, first_break);
    if (first_break != std::string::npos)
        short_name += name.substr(last_break);
    return "_" + upper(name) + "----" + std::to_string(serial) + "-_" + upper(short_name) + "[0]";
}

const char* const kTopSubform = "topmostSubform[0]";
const char* const kPageSubform = "Page1[0]";

bool plan_widgets(std::vector<WidgetPlan>& plans)
{
    bool ok = true;
    int serial = 0;
    for (const auto& entry : PdfFieldMap::all()) {
        const std::string& id = entry.first;
        const PdfFieldPosition& p = entry.second;
        WidgetPlan plan;
        plan.form_id = id;
        plan.terminal_name = terminal_name_for(id, serial++);
        plan.checkbox = std::string(p.type) == "checkbox";
        plan.rect = fz_make_rect(float(p.x), float(kPageHeight - p.y - p.height), float(p.x + p.width),
                                 float(kPageHeight - p.y));
        const std::string full_name = std::string(kTopSubform) + "." + kPageSubform + "." + plan.terminal_name;
        const std::string derived = FieldId::from_raw_name(full_name);
        if (derived != id) {
            std::fprintf(stderr, "make_form_pdf: %s gives the id %s, not %s\n", full_name.c_str(), derived.c_str(),
                         id.c_str());
            ok = false;
        }
        plans.push_back(std::move(plan));
    }
    return ok;
}

// ---- Writing with MuPDF. Only plain C values are created inside the fz_try bodies. ----

bool measure_fonts(fz_context* ctx, FontWidths* widths)
{
    fz_font* regular = nullptr;
    fz_font* bold = nullptr;
    bool ok = true;
    fz_var(regular);
    fz_var(bold);
    fz_try(ctx)
    {
        regular = fz_new_base14_font(ctx, "Helvetica");
        bold = fz_new_base14_font(ctx, "Helvetica-Bold");
        for (int code = 32; code < 127; ++code) {
            widths->regular[code] = fz_advance_glyph(ctx, regular, fz_encode_character(ctx, regular, code), 0);
            widths->bold[code] = fz_advance_glyph(ctx, bold, fz_encode_character(ctx, bold, code), 0);
        }
    }
    fz_always(ctx)
    {
        fz_drop_font(ctx, regular);
        fz_drop_font(ctx, bold);
    }
    fz_catch(ctx)
    {
        ok = false;
    }
    return ok;
}

pdf_obj* add_font(fz_context* ctx, pdf_document* doc, const char* base_name)
{
    pdf_obj* font = pdf_add_new_dict(ctx, doc, 4);
    pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
    pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
    pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), base_name);
    pdf_dict_put(ctx, font, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
    return font;
}

pdf_obj* add_form_xobject(fz_context* ctx, pdf_document* doc, float width, float height, const char* ops,
                          pdf_obj* fonts)
{
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(ops),
                                                       std::strlen(ops));
    pdf_obj* dict = nullptr;
    pdf_obj* stream = nullptr;
    fz_try(ctx)
    {
        dict = pdf_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), fz_make_rect(0, 0, width, height));
        pdf_obj* resources = pdf_dict_put_dict(ctx, dict, PDF_NAME(Resources), 1);
        if (fonts)
            pdf_dict_put(ctx, resources, PDF_NAME(Font), fonts);
        stream = pdf_add_stream(ctx, doc, buffer, dict, 0);
    }
    fz_always(ctx)
    {
        fz_drop_buffer(ctx, buffer);
        pdf_drop_obj(ctx, dict);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
    return stream;
}

// Widget merged with its terminal field, a kid of the page subform.
pdf_obj* add_widget(fz_context* ctx, pdf_document* doc, const WidgetPlan& plan, pdf_obj* page, pdf_obj* parent,
                    pdf_obj* empty_look, pdf_obj* check_look)
{
    pdf_obj* widget = pdf_add_new_dict(ctx, doc, 12);
    pdf_dict_put(ctx, widget, PDF_NAME(Type), PDF_NAME(Annot));
    pdf_dict_put(ctx, widget, PDF_NAME(Subtype), PDF_NAME(Widget));
    pdf_dict_put(ctx, widget, PDF_NAME(FT), plan.checkbox ? PDF_NAME(Btn) : PDF_NAME(Tx));
    pdf_dict_put_text_string(ctx, widget, PDF_NAME(T), plan.terminal_name.c_str());
    pdf_dict_put_rect(ctx, widget, PDF_NAME(Rect), plan.rect);
    pdf_dict_put(ctx, widget, PDF_NAME(P), page);
    pdf_dict_put_int(ctx, widget, PDF_NAME(F), 4); // print
    pdf_dict_put(ctx, widget, PDF_NAME(Parent), parent);
    pdf_obj* appearance = pdf_dict_put_dict(ctx, widget, PDF_NAME(AP), 1);
    if (plan.checkbox) {
        static const char kCheckDa[] = "/ZaDb 0 Tf 0 g";
        pdf_dict_put_string(ctx, widget, PDF_NAME(DA), kCheckDa, sizeof kCheckDa - 1);
        pdf_dict_put(ctx, widget, PDF_NAME(V), PDF_NAME(Off));
        pdf_dict_put(ctx, widget, PDF_NAME(AS), PDF_NAME(Off));
        pdf_obj* normal = pdf_dict_put_dict(ctx, appearance, PDF_NAME(N), 2);
        pdf_dict_put(ctx, normal, PDF_NAME(Off), empty_look);
        pdf_dict_put(ctx, normal, PDF_NAME(Yes), check_look);
    } else {
        static const char kTextDa[] = "/Cour 10 Tf 0 g";
        pdf_dict_put_string(ctx, widget, PDF_NAME(DA), kTextDa, sizeof kTextDa - 1);
        pdf_dict_put(ctx, appearance, PDF_NAME(N), empty_look);
    }
    return widget;
}

bool write_document(fz_context* ctx, const char* path, const char* page_ops, const WidgetPlan* plans,
                    size_t plan_count)
{
    pdf_document* doc = nullptr;
    fz_buffer* contents = nullptr;
    bool ok = true;
    fz_var(doc);
    fz_var(contents);
    fz_try(ctx)
    {
        doc = pdf_create_document(ctx);

        pdf_obj* regular = add_font(ctx, doc, "Helvetica");
        pdf_obj* bold = add_font(ctx, doc, "Helvetica-Bold");
        pdf_obj* courier = add_font(ctx, doc, "Courier");
        pdf_obj* dingbats = pdf_add_new_dict(ctx, doc, 3);
        pdf_dict_put(ctx, dingbats, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, dingbats, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, dingbats, PDF_NAME(BaseFont), "ZapfDingbats");

        pdf_obj* resources = pdf_new_dict(ctx, doc, 1);
        pdf_obj* page_fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 2);
        pdf_dict_puts(ctx, page_fonts, "FR", regular);
        pdf_dict_puts(ctx, page_fonts, "FB", bold);

        contents = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(page_ops),
                                                  std::strlen(page_ops));
        pdf_obj* page = pdf_add_page(ctx, doc, fz_make_rect(0, 0, float(kPageWidth), float(kPageHeight)), 0,
                                     resources, contents);
        pdf_drop_obj(ctx, resources);
        pdf_insert_page(ctx, doc, -1, page);

        // Appearances that draw nothing for text fields and unchecked boxes; a cross when checked.
        pdf_obj* empty_look = add_form_xobject(ctx, doc, 10, 10, "", nullptr);
        pdf_obj* check_fonts = pdf_new_dict(ctx, doc, 1);
        pdf_dict_puts(ctx, check_fonts, "ZaDb", dingbats);
        pdf_obj* check_look = add_form_xobject(ctx, doc, 10, 10, "q BT 0 g /ZaDb 8 Tf 1.6 2 Td (8) Tj ET Q",
                                               check_fonts);
        pdf_drop_obj(ctx, check_fonts);

        pdf_obj* top = pdf_add_new_dict(ctx, doc, 2);
        pdf_dict_put_text_string(ctx, top, PDF_NAME(T), kTopSubform);
        pdf_obj* page_subform = pdf_add_new_dict(ctx, doc, 3);
        pdf_dict_put_text_string(ctx, page_subform, PDF_NAME(T), kPageSubform);
        pdf_dict_put(ctx, page_subform, PDF_NAME(Parent), top);
        pdf_obj* top_kids = pdf_dict_put_array(ctx, top, PDF_NAME(Kids), 1);
        pdf_array_push(ctx, top_kids, page_subform);
        pdf_obj* kids = pdf_dict_put_array(ctx, page_subform, PDF_NAME(Kids), int(plan_count));
        pdf_obj* annots = pdf_dict_put_array(ctx, page, PDF_NAME(Annots), int(plan_count));
        for (size_t i = 0; i < plan_count; ++i) {
            pdf_obj* widget = add_widget(ctx, doc, plans[i], page, page_subform, empty_look, check_look);
            pdf_array_push(ctx, kids, widget);
            pdf_array_push(ctx, annots, widget);
            pdf_drop_obj(ctx, widget);
        }

        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        pdf_obj* acroform = pdf_dict_put_dict(ctx, root, PDF_NAME(AcroForm), 3);
        pdf_obj* fields = pdf_dict_put_array(ctx, acroform, PDF_NAME(Fields), 1);
        pdf_array_push(ctx, fields, top);
        static const char kFormDa[] = "/Helv 0 Tf 0 g";
        pdf_dict_put_string(ctx, acroform, PDF_NAME(DA), kFormDa, sizeof kFormDa - 1);
        pdf_obj* form_resources = pdf_dict_put_dict(ctx, acroform, PDF_NAME(DR), 1);
        pdf_obj* form_fonts = pdf_dict_put_dict(ctx, form_resources, PDF_NAME(Font), 3);
        pdf_dict_puts(ctx, form_fonts, "Helv", regular);
        pdf_dict_puts(ctx, form_fonts, "Cour", courier);
        pdf_dict_puts(ctx, form_fonts, "ZaDb", dingbats);

        pdf_drop_obj(ctx, empty_look);
        pdf_drop_obj(ctx, check_look);
        pdf_drop_obj(ctx, top);
        pdf_drop_obj(ctx, page_subform);
        pdf_drop_obj(ctx, page);
        pdf_drop_obj(ctx, regular);
        pdf_drop_obj(ctx, bold);
        pdf_drop_obj(ctx, courier);
        pdf_drop_obj(ctx, dingbats);

        pdf_write_options options = pdf_default_write_options;
        options.do_compress = 1;
        options.do_garbage = 1;
        pdf_save_document(ctx, doc, path, &options);
    }
    fz_always(ctx)
    {
        fz_drop_buffer(ctx, contents);
        pdf_drop_document(ctx, doc);
    }
    fz_catch(ctx)
    {
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_form_pdf OUT.pdf\n");
        return 2;
    }
    std::vector<WidgetPlan> plans;
    if (!plan_widgets(plans))
        return 1;

    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx) {
        std::fprintf(stderr, "make_form_pdf: cannot create a MuPDF context\n");
        return 1;
    }
    FontWidths widths;
    if (!measure_fonts(ctx, &widths)) {
        std::fprintf(stderr, "make_form_pdf: cannot load the page fonts: %s\n", fz_caught_message(ctx));
        fz_drop_context(ctx);
        return 1;
    }
    const std::vector<std::string> problems = drawing_collisions(widths);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "make_form_pdf: %s\n", problem.c_str());
    if (!problems.empty()) {
        fz_drop_context(ctx);
        return 1;
    }
    const std::string page_ops = draw_page(widths);
    const bool written = write_document(ctx, argv[1], page_ops.c_str(), plans.data(), plans.size());
    if (!written)
        std::fprintf(stderr, "make_form_pdf: cannot write %s: %s\n", argv[1], fz_caught_message(ctx));
    fz_drop_context(ctx);
    return written ? 0 : 1;
}
