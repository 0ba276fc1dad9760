#pragma once

#include "common/Json.h"

#include <QString>

// What the browser shows of a claim at a glance, next to its name: where it stands, its first
// date of service, its total charge, and whether it was printed and sent. And the rule the
// browser's search box finds claims by.
struct ClaimRowSummary {
    QString status;        // the stored status, "Not sent" when the claim has none
    QString first_service; // line 1's from-date, MM/DD/YYYY; empty when none
    QString charge;        // Box 28 (else the lines' sum), "$1,250.00"; empty when none
    QString printed_at;    // when last printed (ClaimPrintMark), empty when never
    bool printed = false;
    bool sent = false;     // written into an 837P file (its status then went on from "Submitted")

    static ClaimRowSummary of(const Json& claim);
    // "P" printed, "S" sent, as the row's marks column reads.
    QString marks() const;

    // Whether a claim of this patient answers a search: the patient's name, the claim's name or
    // id, its account number (Box 26), or a date of service of any line (typed in any spelling:
    // "3/1/26", "03012026"); case and blanks around the text do not matter.
    static bool matches(const Json& claim, const QString& patient_name, const QString& query);
};
