#pragma once

// The blank CMS-1500 form PDF: its file name in the resources' assets folder, in the data
// folder's pdfs folder and in every patient's pdfPath.
class BlankForm final {
public:
    static constexpr const char* file_name = "CMS1500_form.pdf";
};
