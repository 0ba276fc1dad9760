// veradesk-cli pdf: writes stored claims as one PDF, a US Letter page per claim in the order
// given: the blank form with each claim's values as text, through the same writer as the
// form's "Save as PDF".

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"

#include "form/BlankForm.h"
#include "form/FormFieldLook.h"
#include "print/FormPdfWriter.h"
#include "print/PrintFieldMap.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

// Collects one page of values for each claim id, then writes all of them over the blank form in a
// single call. The store is opened for reading and supplies both the claims and the path of the
// blank form, while Settings supplies the look of the text fields and checkboxes. This usage text
// is shared by the registration and by the message for a missing claim id.
const char* const kUsage = "[--data DIR] CLAIM_ID... --out FILE";

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    const QString out = args.take_value(QStringLiteral("--out"));
    // The order of these ids is the order of the pages, and an id that appears twice here gets two
    // pages.
    const QStringList ids = args.positionals();
    if (args.has_error())
        return io.fail_in("pdf", args.error());
    if (ids.isEmpty())
        return io.fail_in("pdf", QStringLiteral("no claim id given\nUsage: veradesk-cli pdf %1").arg(kUsage));
    if (out.isEmpty())
        return io.fail_in("pdf", QStringLiteral("no output file given (--out FILE)"));
    const auto store = CliStore::open(data_dir, io, CliStore::Access::Read);
    if (!store)
        return 1;

    // Every page is gathered before the writer is called, so an unknown id ends the command
    // without touching the output file.
    std::vector<FormPdfWriter::Page> pages;
    for (const QString& id : ids) {
        const std::optional<Json> claim = store->get_record(id.toStdString());
        if (!claim)
            return io.fail_in("pdf", QStringLiteral("no claim with id ") + id);
        // A claim stored without "data" still gets its page, built from an empty object.
        const Json values = PrintFieldMap::saved_values(claim->contains("data") ? (*claim)["data"] : Json::object());
        pages.push_back({values, PrintFieldMap::saved_lookup(values)});
    }
    const Settings settings;
    const FormFieldLook look = FormFieldLook::from_settings(settings.get_field_settings("text_field"),
                                                            settings.get_field_settings("checkbox"));
    std::string error;
    if (!FormPdfWriter::write(out, store->get_pdf_path(QString::fromLatin1(BlankForm::file_name)), pages, look, &error))
        return io.fail_in("pdf", QStringLiteral("could not write %1: %2").arg(out, QString::fromStdString(error)));
    // The size is read back from the disk, so this has to follow the write.
    io.out << "wrote " << pages.size() << (pages.size() == 1 ? " page" : " pages") << " to " << out << " ("
           << QFileInfo(out).size() << " bytes)\n";
    return 0;
}

// The trailing true makes main create a QGuiApplication rather than a QCoreApplication before run
// is called.
const CliRegistration registration({"pdf", kUsage,
                                    "Writes stored claims as one PDF, the form with each claim's values as text, a page each",
                                    run, true});

} // namespace
