/*
 * Keeps lists of text entries both in memory and in one JSON file, keyed by section type. reload()
 * fills m_lists from the file, taking built_in() for a section the file lacks, and entries() runs
 * it before handing out a list. add(), replace() and remove() copy a list through entries(),
 * change the copy and pass it to save(), which writes the whole file first and updates memory only
 * when that worked. reason_text() and payer_names() rely on the " - " separator inside the
 * entries, so the wording of an entry is also its structure.
 */
#include "billing/BillingConfig.h"

#include "store/JsonFile.h"

#include <QDir>

namespace {

std::vector<std::string> carcs()
{
    return {"CO-4 - Modifier Issue",
            "CO-5 - Procedure Not Covered by Plan",
            "CO-6 - Procedure Not Authorized",
            "CO-9 - Diagnosis Inconsistent with Procedure",
            "CO-11 - Diagnosis Not Covered",
            "CO-15 - Authorization Not Obtained",
            "CO-16 - Missing Information",
            "CO-18 - Duplicate Claim",
            "CO-22 - Other Payer Responsibility",
            "CO-24 - Charges Covered Under Capitation",
            "CO-27 - Expenses Incurred After Coverage",
            "CO-29 - Filing Time Limit Expired",
            "CO-31 - Patient Not Eligible",
            "CO-32 - Pre-existing Condition",
            "CO-45 - Exceeds Fee Schedule",
            "CO-50 - Non-covered Service",
            "CO-55 - Separate Procedure",
            "CO-59 - Processed by Primary Payer",
            "CO-96 - Non-covered Charge",
            "CO-97 - Service Bundled",
            "CO-109 - Not Covered by Plan",
            "CO-119 - Benefit Maximum Reached",
            "CO-167 - Diagnosis Required",
            "CO-197 - Pre-certification Required",
            "CO-198 - Pre-existing Condition",
            "CO-199 - Revenue Code Issue",
            "CO-200 - Expenses Incurred After Term",
            "CO-201 - Primary Care Referral Required",
            "CO-202 - Non-covered Personal Item",
            "CO-203 - Discontinued Services",
            "CO-204 - Service Not Covered by Plan",
            "PR-1 - Deductible Amount",
            "PR-2 - Coinsurance Amount",
            "PR-3 - Copay Amount",
            "PR-26 - Expenses Incurred Prior",
            "PR-45 - Fee Schedule Amount",
            "PR-49 - Non-covered Routine Exam",
            "PR-96 - Patient Responsibility",
            "OA-23 - Claim Impact Forward"};
}

} // namespace

// The type strings are at once the keys in the JSON file, the arguments of built_in() and the
// names in m_lists. Renaming one only here would leave its stored entries unread and its defaults
// empty.
const std::vector<BillingConfig::Section>& BillingConfig::sections()
{
    static const std::vector<Section> list = {
        {"carc", "Claim Adjustment Reason Codes (CARCs)"},
        {"provider", "Providers"},
        {"payer", "Insurance Payers"},
        {"facility", "Facilities / Service Locations"},
        {"referring", "Referring Providers"},
        {"pos", "Place of Service Codes"},
        {"status", "Claim Status Options"},
    };
    return list;
}

std::vector<std::string> BillingConfig::built_in(const std::string& type)
{
    if (type == "carc")
        return carcs();
    if (type == "provider")
        return {"Dr. Lindqvist, Aurelia - NPI: 1528394061", "Dr. Okonkwo, Tobias - NPI: 1639405172",
                "Dr. Marchetti, Selene - NPI: 1740516283"};
    if (type == "payer")
        return {"Medicare - Payer ID: 00001",        "Medicaid - Payer ID: 00002",
                "Blue Cross Blue Shield - Payer ID: 00003", "Aetna - Payer ID: 00004",
                "United Healthcare - Payer ID: 00005", "Cigna - Payer ID: 00006",
                "Humana - Payer ID: 00007"};
    if (type == "facility")
        return {"Main Clinic - 123 Main St", "North Office - 456 North Ave", "Surgery Center - 789 Medical Blvd"};
    if (type == "referring")
        return {"Dr. Haverford, Imogen - NPI: 1851627394", "Dr. Castellanos, Rafael - NPI: 1962738405"};
    if (type == "pos")
        return {"11 - Office",         "12 - Home", "21 - Inpatient Hospital", "22 - Outpatient Hospital",
                "23 - Emergency Room", "31 - Skilled Nursing Facility", "81 - Independent Laboratory"};
    if (type == "status")
        return {"Pending Review", "In Appeal",      "Appeal - Level 1", "Appeal - Level 2",
                "Appeal - Level 3", "Resolved",     "Partially Paid",   "Write Off",
                "Resubmitted",    "On Hold",        "Under Review"};
    return {};
}

BillingConfig::BillingConfig(const QString& data_dir)
    : m_file(std::make_unique<JsonFile>(QDir(data_dir).filePath(QStringLiteral("billing_config.json")),
                                        JsonFile::Kind::Object))
{
    reload();
}

// Defined here because the header only forward-declares JsonFile, and unique_ptr needs the
// complete type to delete it.
BillingConfig::~BillingConfig() = default;

void BillingConfig::reload()
{
    // The second test makes the first call build the lists whatever the file reports; later calls
    // return here until the file changes.
    if (m_file->is_current() && !m_lists.empty())
        return;
    m_stored = m_file->read();
    m_lists.clear();
    for (const Section& section : sections()) {
        std::vector<std::string> entries;
        const auto stored = m_stored.find(section.type);
        // A stored array wins even when it is empty, so a list whose last entry was removed stays
        // empty. A missing key or a value of another type brings back the built-in entries, and
        // array items that are not text are skipped.
        if (stored != m_stored.end() && stored->is_array()) {
            for (const Json& entry : *stored)
                if (entry.is_string())
                    entries.push_back(entry.get<std::string>());
        } else {
            entries = built_in(section.type);
        }
        m_lists.emplace_back(section.type, std::move(entries));
    }
}

const std::vector<std::string>& BillingConfig::entries(const std::string& type)
{
    // The reference returned below points into m_lists and ends when a later reload rebuilds them,
    // so code that changes or keeps a list takes a copy.
    reload();
    for (const auto& [name, list] : m_lists)
        if (name == type)
            return list;
    static const std::vector<std::string> none;
    return none;
}

WriteResult BillingConfig::save(const std::string& type, std::vector<std::string> entries)
{
    // Starting from the stored document preserves keys that belong to none of the sections.
    Json stored = m_stored.is_object() ? m_stored : Json::object();
    // Every list is written, so the file alone says what the page shows.
    for (const auto& [name, list] : m_lists)
        stored[name] = name == type ? Json(entries) : Json(list);
    if (WriteResult written = m_file->write(stored); !written)
        return written;
    // Reached only after a successful write, so a failed one leaves the lists as they were. The
    // entries can be moved below because the JSON took its own copy.
    m_stored = std::move(stored);
    for (auto& [name, list] : m_lists)
        if (name == type)
            list = std::move(entries);
    return {};
}

WriteResult BillingConfig::add(const std::string& type, const std::string& entry)
{
    std::vector<std::string> list = entries(type);
    list.push_back(entry);
    return save(type, std::move(list));
}

WriteResult BillingConfig::replace(const std::string& type, std::size_t index, const std::string& entry)
{
    std::vector<std::string> list = entries(type);
    // entries() may just have reloaded a shorter list, so an index taken from an earlier display
    // can lie past the end.
    if (index >= list.size())
        return WriteResult::failure("the entry is no longer in the list");
    list[index] = entry;
    return save(type, std::move(list));
}

WriteResult BillingConfig::remove(const std::string& type, std::size_t index)
{
    std::vector<std::string> list = entries(type);
    if (index >= list.size())
        return WriteResult::failure("the entry is no longer in the list");
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return save(type, std::move(list));
}

std::string BillingConfig::reason_text(const std::string& code)
{
    // The separator keeps apart codes that begin alike: "CO-4 - " does not match "CO-45 - Exceeds
    // Fee Schedule". If a code is listed twice, the first entry wins.
    const std::string prefix = code + " - ";
    for (const std::string& entry : entries("carc"))
        if (entry.compare(0, prefix.size(), prefix) == 0)
            return entry.substr(prefix.size());
    return {};
}

std::vector<std::string> BillingConfig::payer_names()
{
    std::vector<std::string> names;
    for (const std::string& entry : entries("payer")) {
        // An entry without the separator counts as a name in full. Order and duplicates stay as in
        // the list.
        const auto dash = entry.find(" - ");
        names.push_back(dash == std::string::npos ? entry : entry.substr(0, dash));
    }
    return names;
}
