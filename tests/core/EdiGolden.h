/*
 * Takes X12 text apart into segments and elements and offers two ways to judge it: a structural
 * check and a comparison with a stored file. Both rest on split, which turns the text into lines
 * at newlines and a line into elements at asterisks, so element n of a segment sits at index n and
 * its name at index 0. Values that change from run to run have to be masked before the comparison,
 * which is byte for byte. The structural check walks the segments once in order, collecting
 * counts, levels and claim totals, and then goes over the levels a second time.
 */
#pragma once

// Helpers shared by the 837P tests: volatile fields masked, golden files compared with the
// actual output dumped on failure.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace edi_test {

// Empty parts are kept: "a**b" split at '*' gives "a", "" and "b", and a text ending in the
// separator gives a last empty part. The result has at least one entry even for an empty text,
// which is why callers read index 0 without a check.
inline std::vector<std::string> split(const std::string& text, char sep)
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

// Undoes split for the same separator, empty parts included, so masking leaves the rest of a line
// as it was.
inline std::string join(const std::vector<std::string>& parts, char sep)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += sep;
        out += parts[i];
    }
    return out;
}

// Segment lines of an interchange, without their terminators.
inline std::vector<std::string> segment_lines(const std::string& edi)
{
    std::vector<std::string> lines;
    // A text that ends in a newline gives a last empty line here, which structure_faults reports
    // as an empty segment.
    for (auto& line : split(edi, '\n')) {
        if (!line.empty() && line.back() == '~')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> elements(const std::string& segment)
{
    return split(segment, '*');
}

// Control numbers, dates and times of generation replaced by placeholders of the same width.
inline std::string mask_volatile(const std::string& edi)
{
    auto mask = [](std::string& element) { element = std::string(element.size(), '#'); };
    std::vector<std::string> out;
    for (const auto& line : split(edi, '\n')) {
        std::string body = line;
        // The terminator is taken off first and put back at the end; otherwise it would belong to
        // the last element and be masked with it, as in "SE*9*0001~".
        const bool terminated = !body.empty() && body.back() == '~';
        if (terminated)
            body.pop_back();
        auto e = elements(body);
        const std::string& id = e[0];
        // The size test covers the highest index masked below. A segment that is too short passes
        // through unmasked.
        if (id == "ISA" && e.size() > 13) {
            mask(e[9]);
            mask(e[10]);
            mask(e[13]);
        } else if (id == "GS" && e.size() > 6) {
            mask(e[4]);
            mask(e[5]);
            mask(e[6]);
        } else if ((id == "ST" || id == "SE" || id == "GE" || id == "IEA") && e.size() > 2) {
            mask(e[2]);
        } else if (id == "BHT" && e.size() > 5) {
            mask(e[3]);
            mask(e[4]);
            mask(e[5]);
        }
        out.push_back(join(e, '*') + (terminated ? "~" : ""));
    }
    return join(out, '\n');
}

// What a receiving X12 parser checks before it reads a claim; one message per fault found.
// Envelope counts and control numbers, SE01, the hierarchical levels and their parents, that
// CLM02 is the sum of the claim's SV102, no empty segment, no qualifier without its id, every
// element within its length, and nothing outside printable ASCII.
inline std::vector<std::string> structure_faults(const std::string& edi)
{
    std::vector<std::string> faults;
    const auto lines = segment_lines(edi);
    auto fault = [&](const std::string& text) { faults.push_back(text); };
    // Returns at once, since without an ISA there is no control number for the IEA check to
    // compare with.
    if (lines.empty() || elements(lines.front())[0] != "ISA")
        return {"no ISA"};
    // The line has already lost its '~', hence the added 1.
    if (lines.front().size() + 1 != 106)
        fault("ISA is not 106 characters");
    const auto isa = elements(lines.front());
    // Maximum lengths by segment and element position (1-based), from the implementation guide.
    const std::vector<std::pair<std::string, size_t>> limits = {
        {"NM1*3", 60}, {"NM1*4", 35}, {"NM1*9", 80}, {"N3*1", 55},  {"N4*1", 30},  {"N4*2", 2},   {"N4*3", 15},
        {"REF*2", 50}, {"CLM*1", 38}, {"CLM*2", 18}, {"SV1*2", 18}, {"SV1*4", 15}, {"PER*2", 60}, {"PER*4", 256},
        {"SBR*3", 50}, {"SBR*4", 60}, {"DTP*3", 35}, {"LIN*3", 48}, {"CTP*4", 15}, {"PAT*1", 2},  {"DMG*2", 35},
        {"PRV*3", 50}, {"HL*1", 12},  {"LX*1", 6},
    };
    int gs = 0, st = 0, st_at = -1;
    // The filler entry makes the index equal to HL01, and makes size() the number the next HL must
    // carry.
    std::vector<std::string> hl_codes(1); // by HL01; [0] unused
    std::vector<bool> hl_has_child(1);
    // A total of -1 means that no claim is open, which sets it apart from a claim of zero.
    long long claim_total = -1, line_sum = 0;
    // Keeps the digits and drops the rest, so amounts compare correctly when they have the same
    // number of decimals: "125.50" gives 12550, which equals 7500 + 5050 from lines of "75.00" and
    // "50.50".
    auto cents = [](const std::string& amount) {
        long long c = 0;
        for (char ch : amount)
            if (ch >= '0' && ch <= '9')
                c = c * 10 + (ch - '0');
        return c;
    };
    // Run at each HL and CLM and once after the loop. It resets both values, so a second call with
    // no claim in between does nothing.
    auto close_claim = [&] {
        if (claim_total >= 0 && claim_total != line_sum)
            fault("CLM02 differs from the sum of SV102");
        claim_total = -1;
        line_sum = 0;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto e = elements(lines[i]);
        const std::string& id = e[0];
        // The byte is read as unsigned because a signed char above 0x7F would be negative. The
        // break limits this to one message per segment.
        for (unsigned char ch : lines[i])
            if (ch < 0x20 || ch > 0x7E) {
                fault("non-ASCII byte in " + lines[i]);
                break;
            }
        if (e.size() == 1)
            fault("empty segment " + id);
        for (size_t k = 1; k < e.size(); ++k) {
            for (const auto& [key, max] : limits)
                if (key == id + "*" + std::to_string(k) && e[k].size() > max)
                    fault(lines[i] + ": element " + std::to_string(k) + " longer than " + std::to_string(max));
        }
        // Nine entries mean that the segment stops at NM108, the qualifier, with no NM109 after
        // it.
        if (id == "NM1" && e.size() == 9 && !e[8].empty())
            fault("qualifier without id: " + lines[i]);
        // A diagnosis element is a composite such as qualifier:code, so the length is taken from
        // its last part.
        if (id == "HI")
            for (size_t k = 1; k < e.size(); ++k)
                if (split(e[k], ':').back().size() > 30)
                    fault("diagnosis code too long: " + e[k]);
        if (id == "GS")
            ++gs;
        if (id == "ST") {
            ++st;
            st_at = int(i);
        }
        // Both ends count: with ST at index 2 and SE at index 10, SE01 must be 10 - 2 + 1 = 9.
        if (id == "SE" && st_at >= 0 && e.size() > 1 && e[1] != std::to_string(int(i) - st_at + 1))
            fault("SE01 " + e[1] + " does not count ST to SE");
        // The count runs over the whole interchange and is not restarted at GS, so this comparison
        // presumes a single functional group.
        if (id == "GE" && e.size() > 1 && e[1] != std::to_string(st))
            fault("GE01 does not count the transaction sets");
        if (id == "IEA" && e.size() > 2 && (e[1] != std::to_string(gs) || e[2] != isa[13]))
            fault("IEA does not close the ISA");
        if (id == "HL") {
            close_claim();
            const size_t number = hl_codes.size();
            // The expected number is the count of levels recorded so far plus one. A level out of
            // sequence is not recorded, so 1, 3, 4 gives two faults: 3 and 4 both stand where 2 is
            // expected.
            if (e.size() < 5 || e[1] != std::to_string(number)) {
                fault("HL out of sequence: " + lines[i]);
                continue;
            }
            const std::string& code = e[3];
            // The parent must have been recorded before this level; at() throws for a number
            // beyond those.
            const std::string parent_code = e[2].empty() ? "" : hl_codes.at(size_t(std::stoi(e[2])));
            if ((code == "20" && !e[2].empty()) || (code == "22" && parent_code != "20") ||
                (code == "23" && parent_code != "22"))
                fault("HL parent of the wrong level: " + lines[i]);
            // The unchecked index is in range because at() above has accepted the same number.
            if (!e[2].empty())
                hl_has_child[size_t(std::stoi(e[2]))] = true;
            hl_codes.push_back(code);
            hl_has_child.push_back(false);
        }
        if (id == "CLM") {
            // The previous claim has to be compared before its total is overwritten.
            close_claim();
            claim_total = cents(e[2]);
        }
        if (id == "SV1")
            line_sum += cents(e[2]);
    }
    // The last claim has no HL or CLM after it to close it.
    close_claim();
    // HL04: 1 exactly when a level below it follows.
    for (const auto& line : lines) {
        // A second pass is needed, as a level's children are known once the whole text has been
        // read.
        const auto e = elements(line);
        if (e[0] == "HL" && e.size() > 4 && std::all_of(e[1].begin(), e[1].end(), ::isdigit)) {
            const size_t number = size_t(std::stoi(e[1]));
            // Numbers beyond the table belong to levels that were not recorded and have been
            // reported already.
            if (number < hl_has_child.size() && (e[4] == "1") != hl_has_child[number])
                fault("HL04 wrong: " + line);
        }
    }
    return faults;
}

// Compares with tests/fixtures/<name>; on a difference the actual text is written beside the
// build and printed. VERADESK_UPDATE_GOLDEN=1 rewrites the golden file instead.
inline void expect_golden(const std::string& actual, const QString& name)
{
    const QString path = QStringLiteral(VERADESK_FIXTURES) + "/" + name;
    if (qEnvironmentVariableIntValue("VERADESK_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.data(), qint64(actual.size()));
        return;
    }
    QFile file(path);
    // A failed ASSERT leaves this helper but not the test that called it, which runs on.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
    const std::string expected = file.readAll().toStdString();
    if (expected != actual) {
        const QString dump = QStringLiteral(VERADESK_BINARY_DIR) + "/" + name + ".actual";
        QFile out(dump);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(actual.data(), qint64(actual.size()));
        ADD_FAILURE() << "output differs from " << path.toStdString() << " (actual written to "
                      << dump.toStdString() << "):\n"
                      << actual;
    }
}

} // namespace edi_test
