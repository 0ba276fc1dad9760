#pragma once

#include "printing/TextLayerPrinter.h"

#include <QString>
#include <QStringList>

class Database;
class Settings;

// Prints stored claims onto pre-printed forms as one job: a form per claim in the order given,
// at the form's field positions shifted by the printer's saved offsets, then records on each
// claim that it was printed and when (ClaimPrintMark), in one write of the claims. The
// browser's "Print Selected" and veradesk-cli print both print through here.
class ClaimBatchPrinter final {
public:
    struct Outcome {
        TextLayerPrinter::Status status = TextLayerPrinter::Status::NotStarted;
        QString error;      // why the job was not sent
        int forms = 0;      // pages sent
        int fields = 0;     // fields drawn on all of them
        QString mark_error; // the job went out but the claims could not be marked printed
    };

    // A claim id the store does not hold stops the batch before anything prints.
    // job_name: empty names the job after the claims ("Doe, Jane (2) and 3 more").
    // record_printing: false when the store may not be written (another program holds it).
    static Outcome print(Database& store, const Settings& settings, const QStringList& claim_ids,
                         const QString& printer, const QString& job_name, bool record_printing = true);
};
