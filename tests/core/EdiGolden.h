#pragma once

// Helpers shared by the 837P tests: volatile fields masked, golden files compared with the
// actual output dumped on failure.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace edi_test {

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
        const bool terminated = !body.empty() && body.back() == '~';
        if (terminated)
            body.pop_back();
        auto e = elements(body);
        const std::string& id = e[0];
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
