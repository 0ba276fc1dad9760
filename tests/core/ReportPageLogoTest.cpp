#include "GuiApplication.h"

#include "reports/ReportGenerator.h"
#include "reports/document/ReportDocument.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The page logo painted onto a white Letter page at one pixel per point.
QImage painted_page(const ReportGenerator& generator, const QMarginsF& margins)
{
    QImage page(int(ReportDocument::kPageWidth), int(ReportDocument::kPageHeight), QImage::Format_RGB32);
    const int dots_per_meter = int(72 / 0.0254 + 0.5);
    page.setDotsPerMeterX(dots_per_meter);
    page.setDotsPerMeterY(dots_per_meter);
    page.fill(Qt::white);
    QPainter painter(&page);
    generator._draw_page_logo(painter, margins);
    return page;
}

struct Ink {
    int inside = 0; // dark pixels left of the right margin
    int beyond = 0; // dark pixels in the right margin or past the page edge's last column
};

Ink ink_of(const QImage& page, double right_margin)
{
    Ink ink;
    const double limit = page.width() - right_margin;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                ++(x + 0.5 > limit + 0.5 ? ink.beyond : ink.inside);
    return ink;
}

} // namespace

// Without the shipped header image the embedded logo and the wordmark beside it are drawn; the
// whole wordmark stays inside the page's right margin at every margin the reports use.
TEST(ReportPageLogo, TheWordmarkEndsInsideTheRightMargin)
{
    ensure_gui_application();
    const ReportGenerator generator(Json::object(), QDateTime(), QString());
    for (const double inches : {0.5, 1.0}) {
        const QMarginsF margins(inches * 72, 72, inches * 72, 36);
        const Ink ink = ink_of(painted_page(generator, margins), margins.right());
        EXPECT_GT(ink.inside, 200) << "margin " << inches;
        EXPECT_EQ(ink.beyond, 0) << "margin " << inches;
    }
}
