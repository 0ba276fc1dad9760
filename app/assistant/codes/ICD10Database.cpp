/*
 * Supplies what is particular to the ICD-10 codes: the table layout, the SQL statements, the
 * synonyms and the making of a row from the compiled-in table. The constructor hands all of it to
 * m_database, through which the class's searches, look-ups and neighbour look-ups go. Synonyms are
 * written into the keywords column at build time, so an everyday word in a query finds a row whose
 * title has only the medical term. A change to the synonym table therefore shows only in files
 * built after it.
 */
#include "assistant/codes/ICD10Database.h"

#include "assistant/codes/CodeSearchSteps.h"
#include "assistant/codes/CodeTables.h"

namespace {

// The index takes its column text from icd10_codes by rowid, so the table must stay in step with
// it. The trigger indexes inserted rows only; nothing here carries an UPDATE or DELETE over to the
// index.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS icd10_codes (
    code TEXT PRIMARY KEY,
    description TEXT NOT NULL,
    category TEXT,
    subcategory TEXT,
    chapter TEXT,
    is_billable INTEGER DEFAULT 1,
    keywords TEXT
);
CREATE VIRTUAL TABLE IF NOT EXISTS icd10_fts USING fts5(
    code, description, keywords, content='icd10_codes', content_rowid='rowid'
);
CREATE TRIGGER IF NOT EXISTS icd10_ai AFTER INSERT ON icd10_codes BEGIN
    INSERT INTO icd10_fts(rowid, code, description, keywords)
    VALUES (new.rowid, new.code, new.description, new.keywords);
END;
)sql";

// Only four values are bound, in the order row() returns them. Built-in rows get no subcategory or
// chapter, and each is stored as billable.
const char* const kInsert = "INSERT OR REPLACE INTO icd10_codes "
                            "(code, description, category, subcategory, chapter, is_billable, keywords) "
                            "VALUES (?1, ?2, ?3, NULL, NULL, 1, ?4)";

const char* const kByCodePrefix = "SELECT code, description, category, is_billable FROM icd10_codes "
                                  "WHERE code LIKE ?1 ORDER BY code LIMIT ?2";
// The index supplies only the rowid and the rank; the join fetches the columns to show. A lower
// rank is a better match, so the best come first.
const char* const kByFullText = "SELECT c.code, c.description, c.category, c.is_billable "
                                "FROM icd10_fts JOIN icd10_codes c ON c.rowid = icd10_fts.rowid "
                                "WHERE icd10_fts MATCH ?1 ORDER BY icd10_fts.rank LIMIT ?2";
// Both columns are compared with the one bound pattern. There is no ORDER BY, so which rows fill
// the limit is left to SQLite.
const char* const kBySubstring = "SELECT code, description, category, is_billable FROM icd10_codes "
                                 "WHERE lower(description) LIKE ?1 OR lower(keywords) LIKE ?1 LIMIT ?2";
const char* const kGetCode = "SELECT code, description, category, subcategory, chapter, is_billable "
                             "FROM icd10_codes WHERE code = ?1";

// Descending order makes LIMIT keep the codes nearest to ?1; ascending order would return the
// first codes of the table. The comparison is strict, so the code itself is not among its
// neighbours.
const char* const kBefore = "SELECT code, description, category, is_billable FROM icd10_codes "
                            "WHERE code < ?1 ORDER BY code DESC LIMIT ?2";
const char* const kAfter = "SELECT code, description, category, is_billable FROM icd10_codes "
                           "WHERE code > ?1 ORDER BY code LIMIT ?2";

// The comma is a separator here as well, so "fracture,tibia" is searched as two terms. Both
// neighbour statements are set, which is what enables neighbours().
const code_search::SearchStatements kStatements = {kByCodePrefix, kByFullText, kBySubstring, "-,", kGetCode,
                                                   kBefore, kAfter};

// Terms match as substrings, so one word can trigger several entries: "cervicalgia" gains "neck
// pain" from its own entry and "neck" from "cervical". A term of two words, such as "urinary
// tract", must occur in exactly that form.
const code_search::SynonymTable& synonyms()
{
    static const code_search::SynonymTable table = {
        {"fracture", "broken break fx"},
        {"myocardial infarction", "heart attack mi"},
        {"cerebrovascular", "stroke cva"},
        {"hypertension", "high blood pressure htn"},
        {"diabetes", "diabetic dm sugar"},
        {"pneumonia", "lung infection"},
        {"bronchitis", "chest cold"},
        {"pharyngitis", "sore throat"},
        {"sinusitis", "sinus infection"},
        {"otitis", "ear infection"},
        {"urinary tract", "uti bladder"},
        {"gastroesophageal", "gerd acid reflux heartburn"},
        {"osteoarthritis", "oa arthritis degenerative joint"},
        {"dorsalgia", "back pain"},
        {"cervicalgia", "neck pain"},
        {"cephalgia", "headache"},
        {"migraine", "headache"},
        {"anxiety", "anxious nervous"},
        {"depression", "depressed sad"},
        {"obesity", "overweight obese"},
        {"hyperlipidemia", "high cholesterol"},
        {"hypothyroidism", "low thyroid underactive thyroid"},
        {"hyperthyroidism", "overactive thyroid"},
        {"tibia", "shin leg"},
        {"fibula", "leg"},
        {"femur", "thigh leg hip"},
        {"humerus", "arm upper arm"},
        {"radius", "forearm arm wrist"},
        {"ulna", "forearm arm elbow"},
        {"patella", "kneecap knee"},
        {"clavicle", "collarbone shoulder"},
        {"malleolus", "ankle"},
        {"metatarsal", "foot toe"},
        {"phalanx", "finger toe"},
        {"vertebra", "spine back"},
        {"lumbar", "lower back"},
        {"thoracic", "middle back chest"},
        {"cervical", "neck"},
        {"contusion", "bruise bruising"},
        {"laceration", "cut"},
        {"sprain", "twisted strain"},
        {"dislocation", "dislocated out of place"},
        {"concussion", "head injury brain injury"},
    };
    return table;
}

QStringList row(std::size_t i)
{
    const QString code = QString::fromUtf8(ICD10_CODES_DATA[i].code);
    const QString description = QString::fromUtf8(ICD10_CODES_DATA[i].description);
    // The category is the first three characters, so E11.9 is filed under E11. Unlike in the HCPCS
    // rows, it is not added to the keywords.
    return {code, description, code.left(3), code_search::keywords_for(description.toLower(), synonyms())};
}

} // namespace

// The full-text check looks for a word starting with "e" and stops at the first hit, so it touches
// the index at little cost.
ICD10Database::ICD10Database(const QString& path)
    : m_database(path, {QStringLiteral("ICD-10"), QStringLiteral("icd10.db"), kSchema, "SELECT count(*) FROM icd10_codes",
                        "SELECT rowid FROM icd10_fts WHERE icd10_fts MATCH '\"e\"*' LIMIT 1", kInsert, ICD10_CODES_COUNT,
                        row, kStatements})
{
}
