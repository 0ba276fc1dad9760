#pragma once

#include "common/Json.h"
#include "common/WriteResult.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class JsonFile;

// The billing office's seven reference lists (reason codes, providers, payers, facilities,
// referring providers, places of service, claim statuses), kept in billing_config.json in
// the data folder and written atomically after each change. Without the file, the built-in
// entries.
class BillingConfig final {
public:
    struct Section {
        const char* type;  // "carc", "provider", "payer", "facility", "referring", "pos", "status"
        const char* title; // "Claim Adjustment Reason Codes (CARCs)", ...
    };
    static const std::vector<Section>& sections();
    static std::vector<std::string> built_in(const std::string& type);

    explicit BillingConfig(const QString& data_dir);
    ~BillingConfig();

    // Reads the file again when it changed on disk.
    const std::vector<std::string>& entries(const std::string& type);
    WriteResult add(const std::string& type, const std::string& entry);
    WriteResult replace(const std::string& type, std::size_t index, const std::string& entry);
    WriteResult remove(const std::string& type, std::size_t index);

    // "CO-50" -> "Non-covered Service" from the reason-code list ("CO-50 - Non-covered
    // Service"); empty when the code is not listed.
    std::string reason_text(const std::string& code);
    // "Medicare" from "Medicare - Payer ID: 00001": the payer list's names.
    std::vector<std::string> payer_names();

private:
    void reload();
    WriteResult save(const std::string& type, std::vector<std::string> entries);

    std::unique_ptr<JsonFile> m_file;
    Json m_stored = Json::object();
    std::vector<std::pair<std::string, std::vector<std::string>>> m_lists;
};
