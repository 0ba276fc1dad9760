/*
 * Keeps the submission log as one JSON document and, beside it, a parsed list of its batches that
 * matches the document's array index for index. Lookups go through reload() first, so they see
 * changes made to the file since the last read. An export runs through save_batch_file(), which
 * has record() number and log the batch, writes the file and calls withdraw() if that write fails.
 * Pointers and references handed out point into the parsed list, so a later reload, record or
 * withdrawal can leave them dangling.
 */
#include "billing/SubmissionLog.h"

#include "billing/ClaimHistory.h"
#include "common/TextFile.h"
#include "common/TimeStamp.h"
#include "store/JsonFile.h"
#include "x12/envelope/X12ControlNumbers.h"
#include "x12/envelope/X12Tokenizer.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Nine digits, the fixed width of ISA13. record() refuses to go past it instead of wrapping round
// to numbers already used.
constexpr long long kLargestControlNumber = 999'999'999;

// The batch a finished 837P describes: its envelope's ids and numbers, and every claim with
// its charge and line control numbers.
SubmissionBatch describe(const X12Tokenizer& tokens)
{
    SubmissionBatch batch;
    // Points into batch.claims, whose elements may move when the vector grows, so it is set again
    // right after each push_back. Null means that no claim is open.
    SubmittedClaim* claim = nullptr;
    // True once the open claim has had an LX, so a REF*6R before the first service line is not
    // taken for a line's number.
    bool in_line = false;
    for (const X12Segment& s : tokens.segments()) {
        const std::string_view id = s.id();
        if (id == "ISA") {
            batch.sender_id = s.text(6);
            batch.receiver_id = s.text(8);
            batch.isa13 = s.text(13);
        } else if (id == "GS") {
            batch.gs06 = s.text(6);
        } else if (id == "ST") {
            batch.st02 = s.text(2);
        } else if (id == "BHT") {
            batch.bht03 = s.text(3);
        } else if (id == "CLM") {
            batch.claims.push_back({});
            claim = &batch.claims.back();
            claim->claim_number = s.text(1);
            // A charge that cannot be parsed becomes a default Money, and the claim stays in the
            // batch.
            claim->charge = Money::parse_x12(s.text(2)).value_or(Money());
            in_line = false;
        } else if (id == "HL") {
            // A new hierarchical level ends the claim: LX and REF segments are then passed over
            // until the next CLM.
            claim = nullptr;
        } else if (id == "LX" && claim) {
            // Every LX adds an entry, filled or not, to keep the list in step with the lines. With
            // a control number only on the third line, the list is "", "", "C3".
            claim->line_controls.emplace_back();
            in_line = true;
        } else if (id == "REF" && claim && in_line && s.text(1) == "6R") {
            claim->line_controls.back() = s.text(2);
        }
    }
    return batch;
}

// Control numbers compare as numbers: an acknowledgement may echo "000000042" for 42.
bool same_number(const std::string& a, const std::string& b)
{
    // Works on text, so a long number cannot overflow. Leading zeros go and "000" becomes "0".
    auto significant = [](const std::string& s) {
        const auto first = s.find_first_not_of('0');
        return first == std::string::npos ? std::string("0") : s.substr(first);
    };
    // Without the two empty checks a missing number would be reduced to "0" and match "000".
    return !a.empty() && !b.empty() && significant(a) == significant(b);
}

} // namespace

// Loads no batches yet; the first call that needs them does so through reload().
SubmissionLog::SubmissionLog(const QString& data_dir)
    : m_file(std::make_unique<JsonFile>(QDir(data_dir).filePath(file_name()), JsonFile::Kind::Object))
{
}

// Defined here because the header only forward-declares JsonFile, and unique_ptr needs the
// complete type to delete it.
SubmissionLog::~SubmissionLog() = default;

// Afterwards "control_numbers" is an object and "batches" an array, whatever the file held, so the
// other methods index them without checking. These repairs stay in memory until the next save().
void SubmissionLog::reload()
{
    if (m_file->is_current())
        return;
    m_document = m_file->read();
    if (!m_document.is_object())
        m_document = Json::object();
    if (!m_document.contains("control_numbers") || !m_document["control_numbers"].is_object())
        m_document["control_numbers"] = Json::object();
    if (!m_document.contains("batches") || !m_document["batches"].is_array())
        m_document["batches"] = Json::array();
    m_batches.clear();
    m_batches.reserve(m_document["batches"].size());
    // Converts every entry in order and skips none: withdraw() uses one index for both m_batches
    // and the JSON array.
    for (const Json& b : m_document["batches"])
        m_batches.push_back(SubmissionBatch::from_json(b));
}

WriteResult SubmissionLog::save()
{
    const WriteResult written = m_file->write(m_document);
    if (!written)
        m_file->forget_sync(); // memory holds what the disk does not: read the file again next time
    return written;
}

const std::vector<SubmissionBatch>& SubmissionLog::batches()
{
    reload();
    return m_batches;
}

long long SubmissionLog::last_control_number(const std::string& sender_id)
{
    reload();
    const Json& counters = m_document["control_numbers"];
    const auto found = counters.find(sender_id);
    // A missing or non-integer counter starts at 0 and is then raised by the log: with ISA13s
    // 000000007 and 000000009 stored for this sender, the result is 9.
    long long last = found != counters.end() && found->is_number_integer() ? found->get<long long>() : 0;
    // A counter lost by hand never goes back below a number already in the log.
    for (const SubmissionBatch& b : m_batches)
        if (b.sender_id == sender_id)
            last = std::max(last, std::atoll(b.isa13.c_str()));
    return last;
}

// The log is left alone until the interchange has been parsed, numbered and stamped, so a failure
// in those steps uses up no control number.
SubmissionLog::Recorded SubmissionLog::record(const std::string& interchange, const QString& file_path,
                                              const std::vector<std::string>& claim_ids, const std::string& now_iso)
{
    Recorded recorded;
    std::string error;
    auto tokens = X12Tokenizer::read(interchange, &error);
    if (!tokens) {
        recorded.written = WriteResult::failure(error);
        return recorded;
    }
    // Parsed before stamping because the sender id found here selects the counter. The control
    // numbers read from the unstamped text are replaced further down.
    SubmissionBatch batch = describe(*tokens);
    // This call also reloads, so m_document and m_batches are up to date for the rest of the
    // method.
    const long long next = last_control_number(batch.sender_id) + 1;
    if (next > kLargestControlNumber) {
        recorded.written = WriteResult::failure("every interchange control number of sender " + batch.sender_id +
                                                " has been used");
        return recorded;
    }
    const X12ControlNumbers numbers = X12ControlNumbers::from_counter(next);
    auto stamped = numbers.stamp(interchange, &error);
    if (!stamped) {
        recorded.written = WriteResult::failure(error);
        return recorded;
    }
    batch.isa13 = numbers.interchange;
    batch.gs06 = numbers.group;
    batch.bht03 = numbers.reference;
    batch.st02 = numbers.transaction;
    // Follows the last batch still in the log. If batch 12 is withdrawn and 11 is then the last,
    // the next batch is 12 again, although its control numbers have moved on.
    batch.number = m_batches.empty() ? 1 : m_batches.back().number + 1;
    batch.created_at = now_iso;
    batch.file = QFileInfo(file_path).fileName().toStdString();
    // Ids and CLM segments are paired by position, and surplus ids are ignored.
    for (std::size_t i = 0; i < batch.claims.size() && i < claim_ids.size(); ++i)
        batch.claims[i].id = claim_ids[i];

    // A full copy, so that a failed write can undo the counter and the new batch together.
    const Json before = m_document;
    m_document["control_numbers"][batch.sender_id] = next;
    m_document["batches"].push_back(batch.to_json());
    recorded.written = save();
    if (!recorded.written) {
        m_document = before;
        return recorded;
    }
    recorded.batch = batch.number;
    recorded.interchange = std::move(*stamped);
    // Added only after the write succeeded, which keeps the list equal to the stored array.
    m_batches.push_back(std::move(batch));
    return recorded;
}

// Leaves "control_numbers" alone, so the next export draws a fresh number. An unknown batch number
// counts as success and writes nothing.
WriteResult SubmissionLog::withdraw(int number)
{
    reload();
    Json& list = m_document["batches"];
    for (std::size_t i = 0; i < m_batches.size(); ++i) {
        if (m_batches[i].number != number)
            continue;
        // Kept so that a failed write can put the entry back at the same index, in line with
        // m_batches, which has not been touched yet.
        const Json removed = list[i];
        list.erase(list.begin() + std::ptrdiff_t(i));
        const WriteResult written = save();
        if (!written) {
            list.insert(list.begin() + std::ptrdiff_t(i), removed);
            return written;
        }
        m_batches.erase(m_batches.begin() + std::ptrdiff_t(i));
        return written;
    }
    return WriteResult::success();
}

bool SubmissionLog::save_batch_file(const QString& data_dir, const QString& path, std::string& interchange,
                                    const std::vector<std::string>& claim_ids, QString* error)
{
    if (data_dir.isEmpty())
        return TextFile::save(path, interchange, error);
    SubmissionLog log(data_dir);
    Recorded recorded = log.record(interchange, path, claim_ids, TimeStamp::now_iso());
    if (!recorded.written) {
        *error = QStringLiteral("the submission log could not be written: %1")
                     .arg(QString::fromStdString(recorded.written.reason));
        return false;
    }
    if (!TextFile::save(path, recorded.interchange, error)) {
        log.withdraw(recorded.batch);
        return false;
    }
    // The caller's text is replaced only now, so after a failure it still holds what was passed
    // in.
    interchange = std::move(recorded.interchange);
    // The file is out: each claim's history says so. The log already holds the batch, so a
    // history that cannot be written loses only this line of it.
    if (const SubmissionBatch* batch = log.find(recorded.batch)) {
        // Claims without a stored id get no event, as there is no history to attach it to.
        std::vector<Json> events;
        for (const SubmittedClaim& claim : batch->claims)
            if (!claim.id.empty())
                events.push_back(Json{{"claim_id", claim.id},
                                      {"at", batch->created_at},
                                      {"kind", "exported"},
                                      {"detail", "Exported in batch " + std::to_string(batch->number) + " (" +
                                                     batch->file + ", ISA13 " + batch->isa13 + ", CLM01 " +
                                                     claim.claim_number + ", " + claim.charge.format_dollars() + ")"},
                                      {"batch", batch->number}});
        ClaimHistory history(data_dir);
        history.append(events);
    }
    return true;
}

// The sender is part of the key because each sender has its own counter: two senders can both have
// sent 42. The first match in log order is returned.
const SubmissionBatch* SubmissionLog::find_by_interchange(const std::string& sender_id, const std::string& isa13)
{
    reload();
    for (const SubmissionBatch& b : m_batches)
        if (b.sender_id == sender_id && same_number(b.isa13, isa13))
            return &b;
    return nullptr;
}

const SubmissionBatch* SubmissionLog::find_by_group(const std::string& sender_id, const std::string& gs06)
{
    reload();
    for (const SubmissionBatch& b : m_batches)
        if (b.sender_id == sender_id && same_number(b.gs06, gs06))
            return &b;
    return nullptr;
}

const SubmissionBatch* SubmissionLog::find_by_reference(const std::string& sender_id, const std::string& bht03)
{
    reload();
    for (const SubmissionBatch& b : m_batches)
        if (b.sender_id == sender_id && same_number(b.bht03, bht03))
            return &b;
    return nullptr;
}

const SubmissionBatch* SubmissionLog::find(int number)
{
    reload();
    for (const SubmissionBatch& b : m_batches)
        if (b.number == number)
            return &b;
    return nullptr;
}
