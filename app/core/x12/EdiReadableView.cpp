/*
 * Renders an 837P interchange as indented plain text. The View constructor does all the work: it
 * finds the separators, cuts the text into segments and passes each to read, which splits it into
 * elements and has interpret append the matching lines. The indentation depth carries over from
 * one segment to the next, so segments must be read in file order: an HL, CLM or LX sets the level
 * for the detail lines after it. The optional raw segments are printed below their readable lines.
 */
#include "x12/EdiReadableView.h"

#include <string_view>
#include <vector>

namespace {

struct Separators {
    char element = '*';
    char component = ':';
    char segment = '~';
};

// The separators the ISA announces (element after "ISA", component in ISA16, the segment
// terminator after it); the writer's own when the text has no ISA.
Separators separators_of(const std::string& edi)
{
    Separators s;
    const std::size_t isa = edi.find("ISA");
    // An ISA segment has a fixed length of 106 characters including its terminator, which is why
    // the separators sit at the fixed offsets 3, 104 and 105. A shorter text keeps the defaults.
    if (isa == std::string::npos || isa + 106 > edi.size())
        return s;
    s.element = edi[isa + 3];
    s.component = edi[isa + 104];
    s.segment = edi[isa + 105];
    return s;
}

// Empty parts are kept, because X12 elements are known by position: "A**B" gives "A", "" and "B".
// Empty text gives one empty part, so the result always has a first element.
std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// "20260307" -> "03/07/2026"; a range "20260301-20260305" -> "03/01/2026 to 03/05/2026".
std::string date_text(const std::string& d)
{
    // A range is two eight-character dates around a hyphen, 17 characters in all; each half goes
    // through this function again.
    if (d.size() == 17 && d[8] == '-')
        return date_text(d.substr(0, 8)) + " to " + date_text(d.substr(9));
    // The length alone decides; text of another length is returned unchanged, so it still shows in
    // the output.
    if (d.size() != 8)
        return d;
    return d.substr(4, 2) + "/" + d.substr(6, 2) + "/" + d.substr(0, 4);
}

// Empty parts get no glue, so callers can pass "" for something absent: "A", "" and "B" joined
// with ", " give "A, B".
std::string join(const std::vector<std::string>& parts, const char* glue)
{
    std::string out;
    for (const std::string& p : parts)
        if (!p.empty())
            out += (out.empty() ? "" : glue) + p;
    return out;
}

class View {
public:
    View(const std::string& edi, bool with_segments) : m_seps(separators_of(edi)), m_with_segments(with_segments)
    {
        for (const std::string& piece : split(edi, m_seps.segment)) {
            std::string segment;
            for (char c : piece)
                if (c != '\n' && c != '\r')
                    segment += c;
            // Line breaks are taken out first, also inside a segment, so a file wrapped at a fixed
            // width reads like one with a segment per line. Whatever is empty after that, such as
            // the piece behind the last terminator, is not read.
            segment = trimmed(segment);
            if (!segment.empty())
                read(segment);
        }
    }

    // Moves the text out, so it can be taken once.
    std::string take() { return std::move(m_out); }

private:
    // Element i of the current segment, where 0 is the segment id. A segment may end before its
    // optional last elements; those read as empty, so the callers need no length checks.
    std::string e(std::size_t i) const { return i < m_e.size() ? m_e[i] : std::string(); }
    std::vector<std::string> components(std::size_t i) const { return split(e(i), m_seps.component); }

    void line(const std::string& text) { m_out += text + "\n"; }
    void heading(const std::string& text)
    {
        // A blank line sets sections apart, except before the very first line of output.
        if (!m_out.empty())
            m_out += "\n";
        line(text);
    }
    // Two spaces per level: 0 for the file's parties and the billing provider, 1 for subscriber or
    // patient, 2 for a claim, 3 for a service line.
    std::string pad() const { return std::string(m_depth * 2, ' '); }

    std::string name_of() const
    {
        // A "2" here marks an organisation, whose whole name is in element 3. For a person, DOE,
        // JANE and Q in elements 3 to 5 give "DOE, JANE Q".
        if (e(2) == "2")
            return e(3);
        std::string name = e(3);
        const std::string first = join({e(4), e(5)}, " ");
        if (!first.empty())
            name += ", " + first;
        return name;
    }
    std::string id_of(const char* npi_word = "NPI") const
    {
        // Without an identifier nothing is added, not even empty brackets. Otherwise the qualifier
        // in element 8 picks the word, and an unknown one is shown as plain "ID".
        if (e(9).empty())
            return {};
        const std::string q = e(8);
        const std::string word = q == "XX" ? npi_word : q == "MI" ? "member ID" : q == "PI" ? "payer ID" : "ID";
        return " (" + word + " " + e(9) + ")";
    }

    void read(const std::string& segment)
    {
        m_e = split(segment, m_seps.element);
        // A reference into m_e, so interpret and the functions it calls must leave m_e unchanged.
        const std::string& id = m_e[0];
        // Comparing the length afterwards shows whether interpret wrote anything. A segment it
        // does not know is then listed with its id and elements, so it isn't lost; the envelope
        // segments named below are left out. With raw segments on, this is not needed, as each
        // segment is printed anyway.
        const std::size_t before = m_out.size();
        interpret(id);
        if (m_with_segments)
            m_out += pad() + "    | " + segment + "\n";
        else if (m_out.size() == before && id != "SE" && id != "GE" && id != "IEA" && id != "ST" && id != "GS")
            line(pad() + "  " + id + ": " + join(std::vector<std::string>(m_e.begin() + 1, m_e.end()), " "));
    }

    void interpret(const std::string& id)
    {
        const std::string q = e(1);
        if (id == "ISA") {
            m_depth = 0;
            // The ISA pads its elements to fixed widths, so the names are trimmed.
            line("INTERCHANGE " + trimmed(e(13)) + " from " + trimmed(e(6)) + " to " + trimmed(e(8)) + ", " +
                 (e(15) == "T" ? "test file" : "production file"));
        } else if (id == "BHT") {
            // "1305" becomes "13:05". The minimum keeps the second substr within the string when
            // the time has fewer than two characters, where it would otherwise throw.
            line("Created " + date_text(e(4)) + " " + e(5).substr(0, 2) + ":" + e(5).substr(std::min<std::size_t>(2, e(5).size())));
        } else if (id == "NM1" && q == "41") {
            // This branch and the one for 40 have to come before the general NM1 branch, which
            // would otherwise print submitter and receiver as ordinary names.
            m_depth = 0;
            heading("SUBMITTER: " + name_of() + id_of());
        } else if (id == "NM1" && q == "40") {
            m_depth = 0;
            heading("RECEIVER: " + name_of() + id_of());
        } else if (id == "PER") {
            line(pad() + "  Contact: " + join({e(2), e(4).empty() ? "" : "phone " + e(4)}, ", "));
        } else if (id == "HL") {
            hierarchical_level();
        } else if (id == "PRV") {
            line(pad() + "  Taxonomy: " + e(3));
        } else if (id == "NM1") {
            name(q);
        } else if (id == "N3") {
            line(pad() + "  Address: " + join({e(1), e(2)}, ", "));
        } else if (id == "N4") {
            line(pad() + "  City/State/ZIP: " + join({e(1), e(2), e(3)}, " "));
        } else if (id == "REF") {
            reference(q);
        } else if (id == "DMG") {
            line(pad() + "  Born: " + date_text(e(2)) + ", sex " + e(3));
        } else if (id == "SBR") {
            subscriber();
        } else if (id == "PAT") {
            line(pad() + "  Relationship to the insured: " + relationship(e(1)));
        } else if (id == "CLM") {
            claim();
        } else if (id == "DTP") {
            // A qualifier other than these three keeps its code in the label, as in "Date 435".
            const std::string what = q == "472" ? "Date of service" : q == "431" ? "Onset of illness" : q == "439" ? "Accident" : "Date " + q;
            line(pad() + "  " + what + ": " + date_text(e(3)));
        } else if (id == "HI") {
            std::vector<std::string> codes;
            for (std::size_t i = 1; i < m_e.size(); ++i) {
                const auto parts = components(i);
                // The letter follows the element's position: "ABK:J069" and "ABF:R05" give "A.
                // J069, B. R05". An element without a second component is left out, but the
                // letters after it do not shift.
                if (parts.size() >= 2)
                    codes.push_back(std::string(1, char('A' + i - 1)) + ". " + parts[1]);
            }
            line(pad() + "  Diagnoses: " + join(codes, ", "));
        } else if (id == "LX") {
            // Stays at 3 for the segments that follow, so their details appear under this line
            // until a segment sets another depth.
            m_depth = 3;
            line(pad() + "LINE " + e(1));
        } else if (id == "SV1") {
            service();
        } else if (id == "LIN") {
            line(pad() + "  Drug (NDC): " + e(3));
        } else if (id == "CTP") {
            line(pad() + "  Drug quantity: " + e(4) + " " + e(5));
        } else if (id == "OI") {
            line(pad() + "  Benefits assigned: " + e(3) + ", release of information: " + e(6));
        } else if (id == "SE") {
            m_depth = 0;
            heading("END OF TRANSACTION: " + e(1) + " segments");
        }
    }

    // Subscriber and patient share depth 1, so the claims below either are indented alike. Any
    // other level code writes nothing and leaves the depth as it is.
    void hierarchical_level()
    {
        const std::string level = e(3);
        if (level == "20") {
            m_depth = 0;
            heading("BILLING PROVIDER");
        } else if (level == "22") {
            m_depth = 1;
            heading(pad() + "SUBSCRIBER");
        } else if (level == "23") {
            m_depth = 1;
            heading(pad() + "PATIENT");
        }
    }

    static std::string relationship(const std::string& code)
    {
        if (code == "18")
            return "self";
        if (code == "01")
            return "spouse";
        if (code == "19")
            return "child";
        if (code == "G8")
            return "other";
        // A code without a word here is shown as it stands.
        return code;
    }

    void name(const std::string& q)
    {
        static const std::pair<const char*, const char*> roles[] = {
            {"85", "Billing provider"},    {"IL", "Insured"},  {"PR", "Payer"},
            {"QC", "Patient"},             {"DN", "Referring provider"},
            {"DK", "Ordering provider"},   {"82", "Rendering provider"},
            {"77", "Service facility"},    {"DQ", "Supervising provider"},
        };
        // The fallback keeps the raw qualifier, so a role missing from the table can still be told
        // apart in the output.
        std::string role = "Name " + q;
        for (const auto& [code, text] : roles)
            if (q == code)
                role = text;
        // Runs after the table lookup because it replaces the word "Insured" found there.
        if (q == "IL" && e(2) == "2")
            role = "Insured (organisation)";
        line(pad() + "  " + role + ": " + name_of() + id_of());
    }

    void reference(const std::string& q)
    {
        static const std::pair<const char*, const char*> kinds[] = {
            {"EI", "Tax ID (EIN)"}, {"SY", "Tax ID (SSN)"},          {"G1", "Prior authorization"},
            {"F8", "Original claim"}, {"6R", "Line control number"}, {"9F", "Referral number"},
        };
        std::string kind = "Reference " + q;
        for (const auto& [code, text] : kinds)
            if (q == code)
                kind = text;
        line(pad() + "  " + kind + ": " + e(2));
    }

    void subscriber()
    {
        // Moves to claim depth, and the lines after it, such as the other insured's name, keep
        // that indentation.
        if (e(1) == "S") {
            m_depth = 2;
            line(pad() + "OTHER INSURANCE (secondary)");
        }
        const std::string order = e(1) == "P" ? "primary" : e(1) == "S" ? "secondary" : e(1);
        line(pad() + "  " + join({"Payer responsibility: " + order,
                                  e(2).empty() ? "" : "relationship: " + relationship(e(2)),
                                  e(3).empty() ? "" : "group: " + e(3), e(4).empty() ? "" : "plan: " + e(4),
                                  e(9).empty() ? "" : "filing indicator: " + e(9)},
                                 ", "));
    }

    void claim()
    {
        m_depth = 2;
        // "11:B:1" splits into place of service 11, B, and frequency 1, so the frequency is the
        // third component and is shown only when there are three.
        const auto place = components(5);
        heading(pad() + "CLAIM " + e(1));
        line(pad() + "  " + join({"Total charge: $" + e(2), place.empty() ? "" : "place of service: " + place[0],
                                  place.size() > 2 ? "frequency: " + place[2] : "",
                                  e(7) == "A" ? "assignment accepted" : "assignment not accepted",
                                  e(11).empty() ? "" : "related causes: " + e(11)},
                                 ", "));
    }

    void service()
    {
        const auto procedure = components(1);
        // Modifiers start at the third component: "HC:99213:25:59" gives procedure 99213 with
        // modifiers 25 and 59. With two components or fewer the range is empty, which avoids
        // stepping past the end.
        std::vector<std::string> modifiers(procedure.size() > 2 ? procedure.begin() + 2 : procedure.end(), procedure.end());
        const auto pointers = components(7);
        line(pad() + "  Procedure: " + (procedure.size() > 1 ? procedure[1] : e(1)) +
             (modifiers.empty() ? std::string() : ", modifiers " + join(modifiers, " ")));
        line(pad() + "  " + join({"Charge: $" + e(2), "units: " + e(4), e(5).empty() ? "" : "place of service: " + e(5),
                                  "diagnosis pointers: " + (pointers.empty() ? std::string("none") : join(pointers, ","))},
                                 ", "));
    }

    Separators m_seps;
    bool m_with_segments;
    // Elements of the segment being read; read replaces them each time, so nothing here survives
    // to the next segment.
    std::vector<std::string> m_e;
    std::string m_out;
    // Kept between segments on purpose: most detail segments do not say which level they belong
    // to.
    std::size_t m_depth = 0;
};

} // namespace

std::string EdiReadableView::render(const std::string& edi_content, bool with_segments)
{
    return View(edi_content, with_segments).take();
}
