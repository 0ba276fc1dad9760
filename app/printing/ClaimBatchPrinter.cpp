/*
 * Turns a list of claim ids into one print job and then marks the claims as printed. A text layer
 * is built for each id before the printer is contacted, so an unknown id ends the run with no
 * paper used. Only a job reported as Sent reaches the marking stage, which changes the store's
 * records in memory, saves them once, and puts the old marks back if the save fails.
 */
#include "printing/ClaimBatchPrinter.h"

#include "common/JsonText.h"
#include "common/TimeStamp.h"
#include "print/PrintFieldMap.h"
#include "print/PrinterOffsets.h"
#include "print/TextLayer.h"
#include "records/ClaimPrintMark.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

ClaimBatchPrinter::Outcome ClaimBatchPrinter::print(Database& store, const Settings& settings,
                                                    const QStringList& claim_ids, const QString& printer,
                                                    const QString& job_name, bool record_printing)
{
    Outcome outcome;
    if (claim_ids.isEmpty()) {
        outcome.error = QStringLiteral("No claim was chosen.");
        return outcome;
    }
    const QPointF offsets =
        PrinterOffsets::read(settings.get(PrinterOffsets::kCategory, PrinterOffsets::kMember), printer.toStdString());
    std::vector<TextLayer> layers;
    layers.reserve(size_t(claim_ids.size()));
    for (const QString& id : claim_ids) {
        const std::optional<Json> claim = store.get_record(id.toStdString());
        if (!claim) {
            outcome.error = QStringLiteral("No claim with id %1.").arg(id);
            return outcome;
        }
        const auto data = claim->find("data");
        // A claim with no "data" member is laid out from an empty object; it does not stop the
        // batch.
        const Json values = PrintFieldMap::saved_values(data != claim->end() ? *data : Json::object());
        layers.emplace_back(values, PrintFieldMap::saved_lookup(values), offsets);
        outcome.fields += layers.back().field_count();
    }
    QString job = job_name;
    // Dereferencing the first record relies on the loop above having found every id.
    if (job.isEmpty()) {
        // Named after the claims: "Doe, Jane (2)", or "Doe, Jane (2) and 3 more".
        QString first = QString::fromStdString(JsonText::member_string(*store.get_record(claim_ids.first().toStdString()), "name"));
        // A claim without a name lends its id to the job name.
        if (first.isEmpty())
            first = claim_ids.first();
        job = claim_ids.size() == 1 ? first : QStringLiteral("%1 and %2 more").arg(first).arg(claim_ids.size() - 1);
    }
    const TextLayerPrinter::Outcome sent = TextLayerPrinter::print_pages(layers, printer, job);
    outcome.status = sent.status;
    outcome.error = sent.error;
    if (sent.status != TextLayerPrinter::Status::Sent)
        return outcome;
    outcome.forms = int(layers.size());
    if (!record_printing)
        return outcome;

    // Printing is no edit of the claim: only its print mark changes, not its last-changed stamp.
    std::unordered_set<std::string> printed;
    // As a set, an id given twice prints two pages but marks its claim once.
    for (const QString& id : claim_ids)
        printed.insert(id.toStdString());
    // Taken once, so the whole batch carries the same time.
    const std::string now = TimeStamp::now_iso();
    std::vector<std::pair<Json*, std::optional<Json>>> before; // to undo a mark the disk did not take
    // The saved pointers point into the store's records, so none may be added or removed before
    // the undo below.
    for (Json& claim : store.records()) {
        if (!claim.is_object() || !printed.count(JsonText::member_string(claim, "id")))
            continue;
        const auto old = claim.find(ClaimPrintMark::kMember);
        // No value means the claim had no mark, so the undo erases the member.
        before.emplace_back(&claim, old == claim.end() ? std::nullopt : std::optional<Json>(*old));
        claim[ClaimPrintMark::kMember] = now;
    }
    const WriteResult written = store.save_records();
    if (!written) {
        for (auto& [claim, old] : before) {
            if (old)
                (*claim)[ClaimPrintMark::kMember] = *old;
            else
                claim->erase(ClaimPrintMark::kMember);
        }
        // The status stays Sent, because the pages are already out.
        outcome.mark_error = QString::fromStdString(written.reason);
    }
    return outcome;
}
