// veradesk-cli era835 FILE [--data DIR] [--post]: the claim payments of an 835 and the claim
// each would be posted to, through the same reader, matcher and poster as the import dialog.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"

#include "billing/ClaimIndex.h"
#include "billing/RemittanceMatcher.h"
#include "billing/RemittancePoster.h"
#include "store/Database.h"
#include "x12/Era835Reader.h"

#include <QFileInfo>

namespace {

// A field of a tab-separated line: no tab or line break of its own.
QString field(const std::string& text)
{
    QString out = QString::fromStdString(text);
    out.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}

QString line_of(const EraClaimPayment& p, const RemittanceMatch& m)
{
    const std::string fields[] = {p.claim_number,
                                  p.patient,
                                  p.billed.format_plain(),
                                  p.allowed.format_plain(),
                                  p.paid.format_plain(),
                                  p.adjustment_total.format_plain(),
                                  p.reason(),
                                  p.payer,
                                  p.check_number,
                                  p.payment_date,
                                  p.status_code,
                                  m.text()};
    QStringList parts;
    for (const std::string& f : fields)
        parts << field(f);
    return parts.join(QLatin1Char('\t'));
}

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    const bool post = args.take_flag(QStringLiteral("--post"));
    const QStringList files = args.positionals();
    if (args.has_error() || files.size() != 1) {
        io.err << (args.has_error() ? args.error() : QStringLiteral("era835 takes one FILE.")) << '\n';
        return 1;
    }
    const auto read = Era835Reader::read_file(files.first());
    if (!read.ok()) {
        io.err << "Error parsing file: " << QString::fromStdString(read.error) << '\n';
        return 1;
    }
    if (read.payments.empty()) {
        io.err << Era835Reader::no_payments_message() << '\n';
        return 1;
    }

    // Posting writes the postings and the claims' statuses, so it is refused while the
    // application holds the folder. A listing only reads.
    const auto store = CliStore::open(data_dir, io, post ? CliStore::Access::Write : CliStore::Access::Read);
    if (!store)
        return 1;
    Database& database = *store;
    std::vector<RemittanceMatch> matches;
    {
        const ClaimIndex index(database.get_records());
        const RemittanceMatcher matcher(index, database.get_postings());
        matches = matcher.match(read.payments);
        for (std::size_t i = 0; i < read.payments.size(); ++i)
            io.out << line_of(read.payments[i], matches[i]) << '\n';
        if (!post)
            return 0;
        // The matches point into the index: post while it lives.
        const std::string file_name = QFileInfo(files.first()).fileName().toStdString();
        const RemittanceImport result = RemittancePoster::post(database, read.payments, matches, file_name);
        if (!result.postings.ok) {
            io.err << "Failed to post payments: " << QString::fromStdString(result.postings.reason) << '\n';
            return 1;
        }
        io.out << "Posted: " << result.posted << ", total paid " << QString::fromStdString(result.total_posted.format_dollars())
               << "; not found: " << result.not_found << "; already posted: " << result.already_posted
               << "; ambiguous: " << result.ambiguous << "; charge differs: " << result.charge_differs << '\n';
        if (!result.statuses.ok) {
            io.err << "Failed to save the claims' statuses: " << QString::fromStdString(result.statuses.reason)
                   << '\n';
            return 1;
        }
    }
    return 0;
}

const CliRegistration registration({"era835", "FILE [--data DIR] [--post]",
                                    "List the claim payments of an 835 remittance and the claim each matches; "
                                    "--post posts them",
                                    &run});

} // namespace
