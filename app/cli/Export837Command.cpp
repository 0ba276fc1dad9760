// veradesk-cli export837: stored claims as one ANSI X12 837P interchange, written the way the
// export dialog writes a batch (same selection, translation, identities and writer).

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"
#include "common/TextFile.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "x12/EdiBatch.h"
#include "x12/EdiBatchSelection.h"
#include "x12/EdiIdentities.h"

#include <algorithm>

namespace {

std::vector<std::string> to_std(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& item : list)
        out.push_back(item.toStdString());
    return out;
}

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    const bool all = args.take_flag(QStringLiteral("--all"));
    const QStringList ids = args.take_values(QStringLiteral("--claim"));
    const QString out_path = args.take_value(QStringLiteral("--out"));
    if (!args.done(0))
        return io.fail(args.error());
    if (all == !ids.isEmpty())
        return io.fail(QStringLiteral("export837 takes either --all or one or more --claim ID."));
    if (out_path.isEmpty())
        return io.fail(QStringLiteral("export837 needs --out FILE."));

    const auto db = CliStore::open(data_dir, io, CliStore::Access::Read);
    if (!db)
        return 1;
    Json records;
    if (all) {
        records = EdiBatchSelection::claims_for_batch(db->get_templates(), db->get_records());
    } else {
        std::vector<std::string> unknown;
        records = EdiBatchSelection::claims_with_ids(db->get_records(), to_std(ids), &unknown);
        if (!unknown.empty())
            return io.fail(QStringLiteral("no stored claim has the id '%1'.").arg(QString::fromStdString(unknown.front())));
    }
    if (records.empty())
        return io.fail(QStringLiteral("there are no stored claims to export."));

    const EdiBatch batch(records);
    const Settings settings;
    const std::string edi = batch.write(EdiIdentities::initial(settings.get("edi"), batch.first_form_values()));
    QString error;
    if (!TextFile::save(out_path, edi, &error))
        return io.fail(QStringLiteral("Failed to export 837P file: %1").arg(error));
    io.out << "Exported " << batch.size() << (batch.size() == 1 ? " claim" : " claims") << " ("
           << std::count(edi.begin(), edi.end(), '~') << " segments) to " << out_path << '\n';
    return 0;
}

const CliRegistration registration({
    "export837",
    "[--data DIR] (--all | --claim ID ...) --out FILE",
    "Write stored claims as one ANSI X12 837P file: every claim (--all), or the claims named.",
    run,
});

} // namespace
