// veradesk-cli balance [--data DIR] [--claim ID ...]: each claim's money split as the billing
// pages show it (one posting rule), the payers' and the provider-level totals, and a last line
// saying whether every claim balances: charges = paid + adjusted + patient open + insurance
// open. Exit status 1 when one does not (its postings credit more than it billed).

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"

#include "billing/ClaimIndex.h"
#include "billing/ClaimStatusRule.h"
#include "billing/Ledger.h"
#include "common/JsonText.h"
#include "store/Database.h"

#include <set>

namespace {

// Stored text may hold tabs or line breaks; as spaces they cannot add a column or a row to the
// output. "\r\n" becomes two spaces.
QString field(const std::string& text)
{
    QString out = QString::fromStdString(text);
    out.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}

QString amount(Money m) { return QString::fromStdString(m.format_plain()); }

// Checks the ids asked for, builds one Ledger from the postings, then prints a row per claim, the
// payer rows, the provider-level rows and the summary line. A bad option or an unknown id ends the
// run before any row is printed.
int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    const QStringList wanted_ids = args.take_values(QStringLiteral("--claim"));
    if (!args.done(0))
        return io.fail_in("balance", args.error());
    const auto store = CliStore::open(data_dir, io, CliStore::Access::Read);
    if (!store)
        return 1;
    Database& database = *store;
    const ClaimIndex claims(database.get_records());
    // An empty set stands for every claim. An id given twice is held once, and the rows follow the
    // order of the claim index, not that of the options.
    std::set<std::string> wanted;
    for (const QString& id : wanted_ids) {
        if (!claims.by_id(id.toStdString()))
            return io.fail_in("balance", QStringLiteral("no claim has the id %1").arg(id));
        wanted.insert(id.toStdString());
    }
    // With --claim, the payers' figures are those of the claims asked for.
    Json postings = Json::array();
    const Json& stored = database.get_postings();
    // The provider-level rows come from this same ledger, so with --claim they too rest on the
    // selected postings alone. If the stored value is no array, a selection leaves the list empty.
    if (wanted.empty()) {
        postings = stored;
    } else if (stored.is_array()) {
        for (const Json& p : stored)
            if (wanted.count(JsonText::member_string(p, "claim_id")))
                postings.push_back(p);
    }
    const Ledger ledger(postings);

    ClaimBalance total;
    long long count = 0;
    bool balanced = true;
    for (const ClaimFacts& claim : claims.claims()) {
        if (!wanted.empty() && !wanted.count(claim.id))
            continue;
        const ClaimBalance b = ledger.balance(claim.id, claim.billed);
        // The rule's answer comes first; without one the stored status stands, and "Pending" fills
        // in for an empty one.
        const std::string status = ClaimStatusRule::status_for(b, claim.status)
                                       .value_or(claim.status.empty() ? std::string("Pending") : claim.status);
        io.out << field(claim.id) << '\t' << field(claim.name) << '\t' << field(claim.patient) << '\t'
               << amount(b.charges) << '\t' << amount(b.paid()) << '\t' << amount(b.adjusted) << '\t'
               << amount(b.patient_open) << '\t' << amount(b.insurance_open) << '\t' << field(status) << '\n';
        ++count;
        // Once false this stays false, so two claims whose errors cancel out in the totals still
        // give "balanced=no".
        balanced = balanced && b.balanced();
        total.charges += b.charges;
        // The whole of paid() goes into payer_paid, so in the total that field stands for all
        // money paid, and the summary prints it as such.
        total.payer_paid += b.paid();
        total.adjusted += b.adjusted;
        total.patient_open += b.patient_open;
        total.insurance_open += b.insurance_open;
    }
    // These rows start with a fixed word where a claim's row starts with its id, which lets a
    // script tell them apart.
    for (const auto& [payer, figures] : ledger.payers())
        io.out << "payer\t" << field(payer) << '\t' << amount(figures.paid) << '\t' << amount(figures.adjusted) << '\n';
    for (const Ledger::ProviderAdjustment& a : ledger.provider_level())
        io.out << "provider-level\t" << field(a.reason) << '\t' << field(a.reference) << '\t' << amount(a.amount) << '\n';
    balanced = balanced && total.balanced();
    // The summary gives amounts in cents, while the rows above use format_plain().
    io.out << "claims=" << count << " charges=" << total.charges.cents() << " paid=" << total.payer_paid.cents()
           << " adjusted=" << total.adjusted.cents() << " patient_open=" << total.patient_open.cents()
           << " insurance_open=" << total.insurance_open.cents() << " balanced=" << (balanced ? "yes" : "no") << '\n';
    // Status 1 is also what fail_in() answers; here the summary has been printed, so "balanced=no"
    // tells the two cases apart.
    return balanced ? 0 : 1;
}

const CliRegistration registration({"balance", "[--data DIR] [--claim ID ...]",
                                    "Each claim's charges, paid, adjusted, patient and insurance open and status; "
                                    "the payers' and provider-level totals; whether the books balance",
                                    &run});

} // namespace
