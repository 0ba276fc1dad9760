#pragma once

#include "billing/SubmissionBatch.h"
#include "common/Json.h"
#include "common/WriteResult.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class JsonFile;

// The submission log (submissions.json in the data folder): every exported 837P file as a
// batch, and per sender the last control number given out. A batch is recorded, in one atomic
// write, before its file is handed over; its ISA13, GS06 and BHT03 come from the sender's
// counter, so they rise with every file and are never given out twice, even when a file could
// not be written. Acknowledgements and remittances find claims through it.
class SubmissionLog final {
public:
    explicit SubmissionLog(const QString& data_dir);
    ~SubmissionLog();
    SubmissionLog(const SubmissionLog&) = delete;
    SubmissionLog& operator=(const SubmissionLog&) = delete;

    static QString file_name() { return QStringLiteral("submissions.json"); }

    // The batches in the order they were sent (reads the file again when it changed).
    const std::vector<SubmissionBatch>& batches();
    // The latest number given out for this sender (0 before the first).
    long long last_control_number(const std::string& sender_id);

    struct Recorded {
        WriteResult written;
        std::string interchange; // the interchange with its control numbers, to be written out
        int batch = 0;
    };
    // Numbers an interchange the 837P writer made and records it as the next batch: the claims
    // of its CLM segments, in order, carry these stored ids (fewer ids: the rest stay without).
    Recorded record(const std::string& interchange, const QString& file_name, const std::vector<std::string>& claim_ids,
                    const std::string& now_iso);
    // Takes a batch whose file could not be written out of the log; its numbers stay used.
    WriteResult withdraw(int batch);

    // The export paths' one call: records the batch, then writes the file; when the file cannot
    // be written the batch is withdrawn. interchange gets the numbered text. Without a data
    // folder (a dialog opened without a store) the file is written unrecorded.
    static bool save_batch_file(const QString& data_dir, const QString& path, std::string& interchange,
                                const std::vector<std::string>& claim_ids, QString* error);

    // The batch an acknowledgement names, for the sender it was sent as (our ISA06).
    const SubmissionBatch* find_by_interchange(const std::string& sender_id, const std::string& isa13);
    const SubmissionBatch* find_by_group(const std::string& sender_id, const std::string& gs06);
    const SubmissionBatch* find_by_reference(const std::string& sender_id, const std::string& bht03);
    const SubmissionBatch* find(int batch);

private:
    void reload();
    WriteResult save();

    std::unique_ptr<JsonFile> m_file;
    Json m_document;
    std::vector<SubmissionBatch> m_batches;
};
