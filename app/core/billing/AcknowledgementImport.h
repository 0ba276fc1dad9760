#pragma once

#include "billing/AckLine.h"
#include "common/Json.h"
#include "common/WriteResult.h"

#include <QString>

#include <string>
#include <vector>

// Imports a 999 (with any TA1) or a 277CA against the submission log: plan() reads the file and
// says what it would do to which claim, without writing; apply() appends those answers to the
// claims' histories in one write. A file is told apart by GS01 (FA a 999, HN a 277CA); it is
// known by its sender, its control numbers and its content, so applying it again (under any
// name) adds nothing. Numbers that match no batch are reported and never applied to a guess.
class AcknowledgementImport final {
public:
    struct Plan {
        std::string error;     // unreadable, of another kind, or matching nothing: nothing to apply
        std::string kind;      // "999" or "277CA"
        std::string key;       // the file's identity
        std::string file_name;
        std::string sender;    // who sent the acknowledgement
        std::vector<AckLine> lines;
        std::vector<std::string> unmatched; // parts of the file that name no batch or claim
        Json previous_import = nullptr;     // the earlier import of the same file, if any

        bool applicable() const { return error.empty() && !lines.empty(); }
        int accepted() const;
        int rejected() const;
    };
    static Plan plan(const QString& data_dir, std::string file_bytes, const QString& file_name);
    // The file read from disk; a file that cannot be read gives a plan with its error.
    static Plan plan_file(const QString& data_dir, const QString& path);

    struct Applied {
        WriteResult written;
        int added = 0; // events appended (0 when the file was applied before)
    };
    static Applied apply(const QString& data_dir, const Plan& plan);

    // "claim id\tCLM01\tAccepted\t999\treason".
    static std::string line_text(const AckLine& line);
    // "999 from CLEARINGHOUSE: 2 claims, 1 accepted, 1 rejected" and what was left unmatched.
    static std::string summary(const Plan& plan);
};
