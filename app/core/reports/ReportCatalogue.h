#pragma once

#include "reports/CatalogueReports.h"

#include <QString>

#include <vector>

// The reports the dialog offers: by category, each with its button label, its key (the text
// that names it between the dialog and the runner), its method and its file-name prefix.
class ReportCatalogue final {
public:
    struct Entry {
        const char* category;
        const char* label;
        const char* key;
        CatalogueReports::Method method;
        const char* file_prefix;
    };

    // In dialog order: FINANCIAL, CLAIMS, PAYER, PROVIDER, PROCEDURE, CODING, PATIENT, COMPLIANCE.
    static const std::vector<Entry>& entries();
    static const std::vector<const char*>& categories();
    // nullptr for an unknown key.
    static const Entry* find(const QString& key);
};
