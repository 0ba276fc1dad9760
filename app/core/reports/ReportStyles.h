#pragma once

#include "reports/document/ParagraphStyle.h"

// The named paragraph styles of the report pages (Helvetica family, sizes in points).
class ReportStyles final {
public:
    static const ParagraphStyle& ReportTitle();
    static const ParagraphStyle& ReportSubtitle();
    static const ParagraphStyle& PracticeName();
    static const ParagraphStyle& PracticeInfo();
    static const ParagraphStyle& SectionHeader();
    static const ParagraphStyle& TableCell();
    static const ParagraphStyle& BodyText();
    // "— End of Report —": ReportSubtitle, kept on the page of the last rows.
    static const ParagraphStyle& EndOfReport();
};
