#pragma once

#include "rules/ScrubResult.h"

#include <QDialog>

class QLabel;
class QVBoxLayout;

// "Claim Scrubbing Results": the verdict banner, the counts, the errors, the warnings and the
// passed checks of one scrubber run. Presents only; built afresh for every run.
class ScrubResultsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ScrubResultsDialog(const ScrubResult& result, QWidget* parent = nullptr);

    QLabel* verdict_label() const { return m_verdict; }
    QLabel* counts_label() const { return m_counts; }
    // Every label inside the scroll area, top to bottom (headings, titles, messages, hints).
    QList<QLabel*> finding_labels() const;

private:
    QWidget* build_banner(const ScrubResult& result);
    QWidget* build_findings(const ScrubResult& result);
    void add_finding(QVBoxLayout* layout, const ScrubFinding& finding, bool is_error);

    QLabel* m_verdict = nullptr;
    QLabel* m_counts = nullptr;
    QWidget* m_findings = nullptr;
};
