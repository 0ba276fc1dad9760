#pragma once

#include <QString>

// Named styles of the scrubber's results dialog and the print dialog.
namespace ClaimCheckStyles {

QString results_dialog();     // #f5f5f5 background, black labels
QString verdict_banner();     // the red gradient frame behind the verdict
QString verdict_label();      // white, bold, 18 px
QString counts_label();       // #333333, 12 px
QString findings_area();      // 1 px #ccc border, white
QString section_heading(const char* colour, bool top_padding);
QString error_box();
QString warning_box();
QString finding_title(const char* colour);
QString finding_message();
QString finding_suggestion();
QString passed_label();
QString close_button();       // the red gradient "Close" of the results dialog

QString print_red_button();   // red gradient, 12 px, 4 px top margin
QString print_grey_button();  // white, #333 text, #ccc border, 2 px top margin
QString offset_label();       // #8B0000, bold, 13 px
QString select_printer_label();
QString separator_line();
QString preview_frame();

} // namespace ClaimCheckStyles
