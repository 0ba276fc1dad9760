#pragma once

#include "common/WriteResult.h"

#include <QString>

#include <map>
#include <string>

// The follow-up date and note the user gives each claim of the work queue (work_queue.json in
// the data folder), kept when the claim leaves the queue and comes back.
class WorkQueueNotes final {
public:
    struct Note {
        std::string follow_up; // YYYY-MM-DD or empty
        std::string note;
    };
    static QString file_name() { return QStringLiteral("work_queue.json"); }

    static std::map<std::string, Note> read(const QString& data_dir);
    // Sets one claim's note; an empty date and text remove it.
    static WriteResult set(const QString& data_dir, const std::string& claim_id, const Note& note);
};
