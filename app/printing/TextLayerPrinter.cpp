/*
 * Draws text layers as page images through one QPrinter and one QPainter, a page per layer. Checks
 * that fail before painting begins give NotStarted; once the painter has begun, a problem gives
 * Failed, since earlier pages may already be with the printer.
 */
#include "printing/TextLayerPrinter.h"

#include "print/TextLayer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

// Asked anew on each call, so print_pages checks against the current list.
QStringList TextLayerPrinter::printer_names()
{
    return QPrinterInfo::availablePrinterNames();
}

QString TextLayerPrinter::default_printer()
{
    return QPrinterInfo::defaultPrinterName();
}

TextLayerPrinter::Outcome TextLayerPrinter::print(const TextLayer& layer, const QString& printer_name,
                                                  const QString& job_name)
{
    return print_pages({layer}, printer_name, job_name);
}

TextLayerPrinter::Outcome TextLayerPrinter::print_pages(const std::vector<TextLayer>& layers,
                                                        const QString& printer_name, const QString& job_name)
{
    // A printer removed since the list was read would make Qt print to a file or to another
    // queue instead; it is reported as a job that could not start.
    if (printer_name.isEmpty() || !printer_names().contains(printer_name))
        return {Status::NotStarted, QStringLiteral("No printer named \"%1\".").arg(printer_name)};
    if (layers.empty())
        return {Status::NotStarted, QStringLiteral("There is nothing to print.")};

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printer_name);
    printer.setDocName(job_name);
    printer.setFullPage(true);
    // Zero margins together with full-page mode put the painter's origin at the paper's corner.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    if (!printer.isValid())
        return {Status::NotStarted, QStringLiteral("The printer \"%1\" is not available.").arg(printer_name)};

    QPainter painter;
    if (!painter.begin(&printer))
        return {Status::NotStarted, QStringLiteral("The printer did not accept the job.")};
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t i = 0; i < layers.size(); ++i) {
        // One page image at a time: a batch never holds more than one 2448 x 3168 picture.
        const QImage page = layers[i].render(TextLayer::kPrintScale);
        if (page.isNull()) {
            painter.end();
            return {Status::Failed, QStringLiteral("The page image could not be made.")};
        }
        // The first page is open as soon as the painter begins, so only later layers ask for a new
        // one.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return {Status::Failed, QStringLiteral("The printer did not take page %1.").arg(i + 1)};
        }
        const QRect area = painter.viewport();
        // A 2448 x 3168 image on a 5100 x 6600 viewport becomes exactly 5100 x 6600, as both are
        // 17:22. On another shape the spare strip falls at the right or bottom, because drawing
        // starts at (0, 0).
        const QSize size = page.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), size), page);
    }
    // Sent is returned only after the painter has closed the job without error.
    if (!painter.end())
        return {Status::Failed, QStringLiteral("The print job could not be finished.")};
    return {Status::Sent, QString()};
}
