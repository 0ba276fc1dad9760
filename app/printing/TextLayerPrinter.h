#pragma once

#include <QString>
#include <QStringList>

class TextLayer;

// Sends a text layer to one of the system's printers: rendered at TextLayer::kPrintScale and
// drawn full-page (no margins) on US Letter, scaled smoothly to the printer's page keeping its
// aspect ratio. The print dialog and veradesk-cli print both send through here.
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
};
