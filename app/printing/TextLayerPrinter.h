#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TextLayer;

// Sends a text layer to one of the system's printers: rendered at TextLayer::kPrintScale and
// drawn full-page (no margins) on US Letter, scaled smoothly to the printer's page keeping its
// aspect ratio. The print dialog, batch printing from the browser and veradesk-cli print all
// send through here.
class TextLayerPrinter final {
public:
    enum class Status { Sent, NotStarted, Failed };
    struct Outcome {
        Status status = Status::NotStarted;
        QString error; // why, when not sent
    };

    static QStringList printer_names();
    // Empty when the system has none.
    static QString default_printer();

    static Outcome print(const TextLayer& layer, const QString& printer_name, const QString& job_name);
    // Several forms in one job, a page each in the order given (a batch of claims).
    static Outcome print_pages(const std::vector<TextLayer>& layers, const QString& printer_name,
                               const QString& job_name);
};
