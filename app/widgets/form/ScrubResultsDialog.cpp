/*
 * Shows the outcome of a claim check as a verdict banner, a line of counts and a scrolling list of
 * findings. The constructor builds everything from the result in one pass and does not keep the
 * result, so later changes to it are not shown. Errors come first, then warnings, then a summary
 * of passed checks, with add_finding making the box for each error or warning.
 */
#include "widgets/form/ScrubResultsDialog.h"

#include "widgets/common/Styles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// Plain text is forced because a label otherwise guesses the format, and a message containing
// something like "<b>" would be taken as markup instead of shown as written. Wrapping is off
// unless asked for, which suits the short titles.
QLabel* make_label(const QString& text, const QString& style, bool wrap = false)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(style);
    label->setWordWrap(wrap);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ScrubResultsDialog::ScrubResultsDialog(const ScrubResult& result, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Claim Scrubbing Results"));
    setMinimumSize(600, 500);
    setStyleSheet(Styles::scrub_results_dialog());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(15);
    layout->addWidget(build_banner(result));
    m_counts = make_label(qs(result.counts_line()), Styles::scrub_counts_label());
    layout->addWidget(m_counts);
    // The stretch of 1 gives the findings all spare height when the dialog grows, while banner,
    // counts and button keep theirs.
    layout->addWidget(build_findings(result), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setStyleSheet(Styles::scrub_close_button());
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

QWidget* ScrubResultsDialog::build_banner(const ScrubResult& result)
{
    auto* banner = new QFrame;
    banner->setStyleSheet(Styles::scrub_verdict_banner());
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 8, 12, 8);
    m_verdict = make_label(qs(result.verdict_icon() + " " + result.verdict()), Styles::scrub_verdict_label());
    row->addWidget(m_verdict);
    row->addStretch();
    return banner;
}

QWidget* ScrubResultsDialog::build_findings(const ScrubResult& result)
{
    auto* area = new QScrollArea;
    // Lets the inner widget follow the width of the area, so long messages wrap instead of running
    // out of view.
    area->setWidgetResizable(true);
    area->setStyleSheet(Styles::scrub_findings_area());
    m_findings = new QWidget;
    m_findings->setObjectName(QStringLiteral("scrubFindings"));
    auto* layout = new QVBoxLayout(m_findings);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    if (!result.errors.empty()) {
        layout->addWidget(make_label(QStringLiteral(u"🔴 ERRORS (Must Fix)"),
                                     Styles::scrub_section_heading("#8B0000", true)));
        for (const auto& finding : result.errors)
            add_finding(layout, finding, true);
    }
    if (!result.warnings.empty()) {
        layout->addWidget(make_label(QStringLiteral(u"🟡 WARNINGS (Review)"),
                                     Styles::scrub_section_heading("#b07800", false)));
        for (const auto& finding : result.warnings)
            add_finding(layout, finding, false);
    }
    // A single error suppresses this section, but warnings do not: with 2 warnings and 5 passed
    // checks both sections appear, with 1 error and 5 passed checks only the errors do.
    if (!result.passed.empty() && result.errors.empty()) {
        layout->addWidget(make_label(QStringLiteral(u"🟢 PASSED CHECKS"),
                                     Styles::scrub_section_heading("#1a7a1a", false)));
        layout->addWidget(make_label(QStringLiteral(u"✓ ") + qs(result.passed_summary()),
                                     Styles::scrub_passed_label(), true));
    }
    layout->addStretch();
    // Set after the layout is in place, as the scroll area requires; the area then owns the
    // widget.
    area->setWidget(m_findings);
    return area;
}

void ScrubResultsDialog::add_finding(QVBoxLayout* layout, const ScrubFinding& finding, bool is_error)
{
    auto* box = new QFrame;
    box->setStyleSheet(is_error ? Styles::scrub_error_box() : Styles::scrub_warning_box());
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(10, 8, 10, 8);
    const QString icon = is_error ? QStringLiteral(u"❌ ") : QStringLiteral(u"⚠️ ");
    inner->addWidget(make_label(icon + qs(finding.field),
                                Styles::scrub_finding_title(is_error ? "#8B0000" : "#7a5900")));
    inner->addWidget(make_label(qs(finding.message), Styles::scrub_finding_message(), true));
    // Suggestions are shown for errors only; one attached to a warning is dropped here.
    if (is_error && !finding.suggestion.empty())
        inner->addWidget(make_label(QStringLiteral(u"💡 ") + qs(finding.suggestion),
                                    Styles::scrub_finding_suggestion(), true));
    layout->addWidget(box);
}

// Searches all levels below the findings widget, so section headings and the passed line are
// included, but not the verdict or the counts. One error with a suggestion and nothing else gives
// 4 labels: heading, title, message and suggestion.
QList<QLabel*> ScrubResultsDialog::finding_labels() const
{
    return m_findings->findChildren<QLabel*>();
}
