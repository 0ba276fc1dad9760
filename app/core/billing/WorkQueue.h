#pragma once

#include "billing/ClaimAckState.h"
#include "billing/WorkQueueNotes.h"
#include "common/Json.h"

#include <QDate>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// The claims that need work: rejected by a 999 or 277CA (their latest batch's answer),
// denied by an 835 since they were last sent, or sent and unanswered (no payment or denial)
// for more than `unanswered_days`. A corrected claim that goes out again leaves the queue until
// its new batch is answered or ages. Oldest first.
class WorkQueue final {
public:
    static constexpr int kDefaultUnansweredDays = 30;

    enum class Reason { Rejected, Denied, Unanswered };
    struct Row {
        std::string claim_id;
        std::string patient;
        Reason kind = Reason::Unanswered;
        std::string reason;
        int age_days = 0;       // since the claim was last sent (else since it was saved)
        std::string follow_up;  // the user's date, YYYY-MM-DD
        std::string note;
        std::string original_reference; // the payer's claim control number (277CA REF*1K, 835 CLP07)
    };

    static std::vector<Row> build(const Json& records, const Json& postings,
                                  const std::unordered_map<std::string, ClaimAckState>& states,
                                  const std::map<std::string, WorkQueueNotes::Note>& notes, int unanswered_days,
                                  const QDate& today);

    // The days setting from the settings' "billing" section ("unanswered_days"), else the default.
    static int unanswered_days(const Json& billing_settings);
};
