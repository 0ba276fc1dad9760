/*
 * Supplies what is particular to the HCPCS codes: the table layout, the SQL statements, the
 * synonyms and the making of a row from the compiled-in table. The constructor hands all of it to
 * m_database, which also answers the class's searches and look-ups. The strings from row() and the
 * columns of the statements are matched by position, so a change to one order must be made in the
 * other as well.
 */
#include "assistant/codes/HCPCSDatabase.h"

#include "assistant/codes/CodeSearchSteps.h"
#include "assistant/codes/CodeTables.h"

namespace {

// The index holds no copy of the text: with content='hcpcs_codes' it reads columns from the table
// by rowid. The trigger is therefore what gets an inserted row into the index; without it
// full-text search would not find the row.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS hcpcs_codes (
    code TEXT PRIMARY KEY,
    description TEXT NOT NULL,
    category TEXT,
    keywords TEXT
);
CREATE VIRTUAL TABLE IF NOT EXISTS hcpcs_fts USING fts5(
    code, description, keywords, content='hcpcs_codes', content_rowid='rowid'
);
CREATE TRIGGER IF NOT EXISTS hcpcs_ai AFTER INSERT ON hcpcs_codes BEGIN
    INSERT INTO hcpcs_fts(rowid, code, description, keywords)
    VALUES (new.rowid, new.code, new.description, new.keywords);
END;
)sql";

// The placeholders follow the order of the strings returned by row().
const char* const kInsert = "INSERT OR REPLACE INTO hcpcs_codes (code, description, category, keywords) "
                            "VALUES (?1, ?2, ?3, ?4)";
// The constant 1 fills the fourth column, which run_step reads as is_billable.
const char* const kByCodePrefix = "SELECT code, description, category, 1 FROM hcpcs_codes "
                                  "WHERE code LIKE ?1 ORDER BY code LIMIT ?2";
// FTS5 gives better matches a lower rank, so ascending order puts the best first and LIMIT keeps
// those.
const char* const kByFullText = "SELECT c.code, c.description, c.category, 1 "
                                "FROM hcpcs_fts JOIN hcpcs_codes c ON c.rowid = hcpcs_fts.rowid "
                                "WHERE hcpcs_fts MATCH ?1 ORDER BY hcpcs_fts.rank LIMIT ?2";
// The NULLs hold the places of subcategory and chapter, so that is_billable stays at column 5,
// where get_code_once reads it.
const char* const kGetCode = "SELECT code, description, category, NULL, NULL, 1 FROM hcpcs_codes WHERE code = ?1";

// The nullptr leaves out the substring step. The two neighbour statements keep their nullptr
// defaults.
const code_search::SearchStatements kStatements = {kByCodePrefix, kByFullText, nullptr, "-", kGetCode};

const code_search::SynonymTable& synonyms()
{
    static const code_search::SynonymTable table = {
        {"injection", "inject shot im iv sc"},
        {"infusion", "infuse drip"},
        {"wheelchair", "chair wc"},
        {"oxygen", "o2"},
        {"nebulizer", "neb breathing treatment"},
        {"catheter", "cath"},
        {"prosthetic", "prosthesis artificial limb"},
        {"orthotic", "brace support"},
        {"ambulance", "transport emt ems"},
        {"insulin", "diabetes diabetic"},
        {"dressing", "bandage wound"},
    };
    return table;
}

QStringList row(std::size_t i)
{
    const QString code = QString::fromUtf8(HCPCS_CODES_DATA[i].code);
    const QString description = QString::fromUtf8(HCPCS_CODES_DATA[i].description);
    const QString category = HCPCSDatabase::category_for(code);
    // The category is part of the text, so it triggers synonyms too: an L code has
    // "orthotics/prosthetics" and gains "prosthesis artificial limb" and "brace support" whatever
    // its description says.
    return {code, description, category,
            code_search::keywords_for(description.toLower() + QLatin1Char(' ') + category.toLower(), synonyms())};
}

} // namespace

QString HCPCSDatabase::category_for(const QString& code)
{
    static const std::pair<char, const char*> categories[] = {
        {'A', "Transportation/Medical Supplies"},
        {'B', "Enteral and Parenteral Therapy"},
        {'C', "Outpatient PPS"},
        {'D', "Dental Procedures"},
        {'E', "Durable Medical Equipment"},
        {'G', "Procedures/Services"},
        {'H', "Alcohol/Drug Abuse"},
        {'J', "Drugs Administered Other Than Oral"},
        {'K', "DME (Temporary)"},
        {'L', "Orthotics/Prosthetics"},
        {'M', "Medical Services"},
        {'P', "Pathology/Laboratory"},
        {'Q', "Miscellaneous Services"},
        {'R', "Diagnostic Radiology"},
        {'S', "Private Payer Codes"},
        {'T', "State Medicaid Codes"},
        {'V', "Vision/Hearing Services"},
    };
    if (!code.isEmpty()) {
        // Upper-casing lets "j1100" and "J1100" both give "Drugs Administered Other Than Oral".
        const QChar letter = code.at(0).toUpper();
        for (const auto& entry : categories) {
            if (letter == QLatin1Char(entry.first))
                return QString::fromLatin1(entry.second);
        }
    }
    return QStringLiteral("Other");
}

// The second check reads the index itself, which counting table rows does not do; LIMIT 1 ends it
// at the first hit.
HCPCSDatabase::HCPCSDatabase(const QString& path)
    : m_database(path, {QStringLiteral("HCPCS"), QStringLiteral("hcpcs.db"), kSchema, "SELECT count(*) FROM hcpcs_codes",
                        "SELECT rowid FROM hcpcs_fts WHERE hcpcs_fts MATCH '\"e\"*' LIMIT 1", kInsert, HCPCS_CODES_COUNT,
                        row, kStatements})
{
}
