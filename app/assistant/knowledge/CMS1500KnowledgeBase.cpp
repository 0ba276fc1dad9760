/*
 * Answers questions about the claim form from tables that are built on first use and then only
 * read. A lookup by box number goes through field_knowledge() and then sub_box_knowledge(), while
 * the free-text search scores the first of these together with the places of service and the
 * modifiers. Denial reasons and billing tips take no part in the search. Hits and lookup results
 * point into the shared tables instead of copying entries, so those tables must not change once
 * built.
 */
#include "assistant/knowledge/CMS1500KnowledgeBase.h"

#include "assistant/codes/CodeTables.h"

#include <algorithm>

const CodeTexts& CMS1500KnowledgeBase::PLACE_OF_SERVICE()
{
    // Codes are text because the leading zero counts: "01" is a key and "1" is not.
    static const CodeTexts table = {
        {"01", "Pharmacy"},
        {"02", "Telehealth - Outside Patient Home"},
        {"03", "School"},
        {"04", "Homeless Shelter"},
        {"05", "Indian Health Service Free-standing"},
        {"06", "Indian Health Service Provider-based"},
        {"07", "Tribal 638 Free-standing"},
        {"08", "Tribal 638 Provider-based"},
        {"09", "Prison/Correctional Facility"},
        {"10", "Telehealth - Patient Home"},
        {"11", "Office"},
        {"12", "Home"},
        {"13", "Assisted Living Facility"},
        {"14", "Group Home"},
        {"15", "Mobile Unit"},
        {"16", "Temporary Lodging"},
        {"17", "Walk-in Retail Health Clinic"},
        {"18", "Place of Employment/Worksite"},
        {"19", "Off Campus-Outpatient Hospital"},
        {"20", "Urgent Care Facility"},
        {"21", "Inpatient Hospital"},
        {"22", "On Campus-Outpatient Hospital"},
        {"23", "Emergency Room - Hospital"},
        {"24", "Ambulatory Surgical Center"},
        {"25", "Birthing Center"},
        {"26", "Military Treatment Facility"},
        {"31", "Skilled Nursing Facility"},
        {"32", "Nursing Facility"},
        {"33", "Custodial Care Facility"},
        {"34", "Hospice"},
        {"41", "Ambulance - Land"},
        {"42", "Ambulance - Air or Water"},
        {"49", "Independent Clinic"},
        {"50", "Federally Qualified Health Center"},
        {"51", "Inpatient Psychiatric Facility"},
        {"52", "Psychiatric Facility-Partial Hospitalization"},
        {"53", "Community Mental Health Center"},
        {"54", "Intermediate Care Facility/IDD"},
        {"55", "Residential Substance Abuse Treatment"},
        {"56", "Psychiatric Residential Treatment Center"},
        {"57", "Non-residential Substance Abuse Treatment"},
        {"58", "Non-residential Opioid Treatment Facility"},
        {"60", "Mass Immunization Center"},
        {"61", "Comprehensive Inpatient Rehab"},
        {"62", "Comprehensive Outpatient Rehab"},
        {"65", "End-Stage Renal Disease Treatment"},
        {"71", "State/Local Public Health Clinic"},
        {"72", "Rural Health Clinic"},
        {"81", "Independent Laboratory"},
        {"99", "Other Place of Service"},
    };
    return table;
}

const CodeTexts& CMS1500KnowledgeBase::MODIFIERS()
{
    // The common modifiers with their short descriptors, in this order.
    static const CodeTexts table = [] {
        // The blank at the end of the first literal matters: the two literals are joined as they
        // stand, and without it RT and TC would become one code, RTTC.
        const QStringList codes = QString("25 26 50 51 52 53 54 55 56 57 58 59 76 77 78 79 80 81 82 AS GY GZ KX LT RT "
                                          "TC XE XP XS XU")
                                      .split(' ');
        CodeTexts list;
        for (const QString& code : codes) {
            // The outer loop sets the order of the result, the inner one finds the description. A
            // code that the descriptor table lacks is left out without notice, and one that it
            // holds twice is added twice.
            for (std::size_t i = 0; i < MODIFIER_SHORT_DESCRIPTORS_COUNT; ++i) {
                if (code == QLatin1String(MODIFIER_SHORT_DESCRIPTORS[i].code))
                    list.emplace_back(code, QString::fromUtf8(MODIFIER_SHORT_DESCRIPTORS[i].description));
            }
        }
        return list;
    }();
    return table;
}

const CodeTexts& CMS1500KnowledgeBase::DENIAL_REASONS()
{
    // The group letters are part of the key, so the same number under CO and PR would be two
    // separate reasons.
    static const CodeTexts table = {
        {"CO-4", "The procedure code is inconsistent with the modifier used"},
        {"CO-11", "Diagnosis is inconsistent with the procedure"},
        {"CO-16", "Claim/service lacks information needed for adjudication"},
        {"CO-18", "Duplicate claim/service"},
        {"CO-22", "Coordination of benefits"},
        {"CO-29", "Time limit for filing has expired"},
        {"CO-45", "Charge exceeds fee schedule/maximum allowable"},
        {"CO-50", "Non-covered service"},
        {"CO-96", "Non-covered charge(s)"},
        {"CO-97", "Payment adjusted based on multiple procedure rules"},
        {"CO-109", "Claim not covered by this payer"},
        {"CO-119", "Benefit maximum for this time period has been reached"},
        {"PR-1", "Deductible amount"},
        {"PR-2", "Coinsurance amount"},
        {"PR-3", "Co-payment amount"},
        {"OA-23", "Impact of prior payer adjudication"},
    };
    return table;
}

const QStringList& CMS1500KnowledgeBase::BILLING_TIPS()
{
    static const QStringList tips = {
        "Always verify patient eligibility before the visit",
        "Code to the highest level of specificity supported by documentation",
        "Use correct date format: MM/DD/YYYY",
        "Primary diagnosis should be the main reason for the visit",
        "Include all applicable modifiers in the correct order",
        "Double-check that charges match your fee schedule",
        "Ensure NPI numbers are accurate and current",
        "File claims within payer timely filing limits",
        "Keep accurate records of prior authorizations",
        "Match diagnosis codes to the services provided",
        "Use Place of Service codes that match the actual location",
        "For Medicare, always indicate if accepting assignment",
    };
    return tips;
}

const FieldKnowledge* CMS1500KnowledgeBase::get_field_info(const QString& box) const
{
    QString key = box.trimmed();
    key.remove(QStringLiteral("box")).remove(QStringLiteral("Box")).remove(QLatin1Char('#'));
    // Trimmed again because taking out the word leaves its blank behind: "Box 1A" becomes " 1A"
    // and then "1A".
    key = key.trimmed();
    const auto& boxes = field_knowledge();
    // Iterating by reference is essential: the address returned must be that of the table's entry,
    // not of a loop copy.
    for (const FieldKnowledge& entry : boxes) {
        if (entry.box == key)
            return &entry;
    }
    // Reached when no key has the exact spelling; here "1A" finds 1a.
    for (const FieldKnowledge& entry : boxes) {
        if (entry.box.compare(key, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    // Parts of Boxes 10 and 24 have their own table, tried last: 24b finds its entry 24B here.
    // Anything still unmatched, an empty box included, gives null.
    for (const FieldKnowledge& entry : sub_box_knowledge()) {
        if (entry.box.compare(key, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QString CMS1500KnowledgeBase::get_pos_code(const QString& code) const
{
    // Unlike get_field_info(), this does not trim, so " 11" is unknown.
    for (const auto& entry : PLACE_OF_SERVICE()) {
        if (entry.first == code)
            return entry.second;
    }
    return QStringLiteral("Unknown POS code");
}

std::vector<KnowledgeHit> CMS1500KnowledgeBase::search_knowledge(const QString& query) const
{
    const QString q = query.toLower();
    const auto holds = [&q](const QString& text) { return text.toLower().contains(q); };
    std::vector<KnowledgeHit> hits;
    for (const FieldKnowledge& entry : field_knowledge()) {
        // A box scores once for each text that holds the query, however often it occurs there, so
        // 20 is the highest score. For "taxonomy", Box 33b gets 5 for its description and 3 for
        // its instructions, 8 in all. Examples, options, formats and common errors are not
        // searched.
        const int score = (holds(entry.name) ? 10 : 0) + (holds(entry.description) ? 5 : 0)
                          + (holds(entry.instructions) ? 3 : 0) + (holds(entry.tips) ? 2 : 0);
        if (score > 0)
            hits.push_back({KnowledgeHit::Kind::Field, entry.box, entry.name, &entry, score});
    }
    for (const auto& pos : PLACE_OF_SERVICE()) {
        // Places match by name alone, so "11" does not bring up Office; modifiers below match by
        // code as well. Both score 5, like a box that matches in its description only.
        if (holds(pos.second))
            hits.push_back({KnowledgeHit::Kind::Pos, pos.first, pos.second, nullptr, 5});
    }
    for (const auto& modifier : MODIFIERS()) {
        if (holds(modifier.first) || holds(modifier.second))
            hits.push_back({KnowledgeHit::Kind::Modifier, modifier.first, modifier.second, nullptr, 5});
    }
    // The stable sort keeps equal scores in the order they were added: boxes, then places, then
    // modifiers. An empty query matches everything, gives each box 20 and so returns the first ten
    // boxes of the table.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const KnowledgeHit& a, const KnowledgeHit& b) { return a.score > b.score; });
    if (hits.size() > 10)
        hits.resize(10);
    return hits;
}
