/*
 * Joins the compiled-in modifier descriptors with the usage guidance by code and answers lookups
 * from the result. The constructor does the joining and categorising up front, and get_modifier
 * and search then read m_modifiers without changing it. Entries keep the order of the descriptor
 * table, which decides which matches a limited search returns.
 */
#include "assistant/knowledge/ModifiersDatabase.h"

#include "assistant/codes/CodeTables.h"
#include "assistant/knowledge/ModifierGuidance.h"

#include <QStringList>

#include <utility>

// Comparison is by whole code and case-sensitive: "59" passes the first four lists and stops at
// Procedure, while "lt" matches none and becomes General.
QString ModifiersDatabase::category_for(const QString& code)
{
    // Tested in order: the first list that holds the code names its category.
    static const std::vector<std::pair<const char*, QStringList>> categories = {
        {"Anatomical/Laterality",
         QString("LT RT 50 E1 E2 E3 E4 FA F1 F2 F3 F4 F5 F6 F7 F8 F9 TA T1 T2 T3 T4 T5 T6 T7 T8 T9 LC LD RC RI LM")
             .split(' ')},
        {"Anesthesia", QString("AA AD G8 G9 QK QS QX QY QZ P1 P2 P3 P4 P5 P6 23 47 53").split(' ')},
        {"Evaluation and Management", QString("24 25 27 57 AI GT").split(' ')},
        {"Global Period", QString("58 78 79 54 55 56").split(' ')},
        {"Procedure", QString("22 26 51 52 59 62 66 76 77 80 81 82 AS TC XE XP XS XU").split(' ')},
        {"Payment/Compliance", QString("32 33 GA GX GY GZ KX Q5 Q6").split(' ')},
        {"Therapy Services", QString("GO GP GN CO CQ").split(' ')},
        {"DME", QString("NU RR UE RA RB KH KI KJ").split(' ')},
        {"Telehealth", QString("95 FQ").split(' ')},
    };
    for (const auto& entry : categories) {
        if (entry.second.contains(code))
            return QString::fromLatin1(entry.first);
    }
    return QStringLiteral("General");
}

ModifiersDatabase::ModifiersDatabase()
{
    const auto& guidance = modifier_guidance();
    m_modifiers.reserve(MODIFIER_DESCRIPTORS_COUNT);
    for (std::size_t i = 0; i < MODIFIER_DESCRIPTORS_COUNT; ++i) {
        ModifierInfo info;
        info.code = QString::fromLatin1(MODIFIER_DESCRIPTORS[i].code);
        info.description = QString::fromUtf8(MODIFIER_DESCRIPTORS[i].description);
        info.category = category_for(info.code);
        // The scan does not stop at a hit, so if two guidance entries shared a code the later one
        // would overwrite the earlier.
        for (const ModifierGuidance& entry : guidance) {
            if (info.code == QLatin1String(entry.code)) {
                info.has_guidance = true;
                info.usage = QString::fromUtf8(entry.usage);
                info.example = entry.example ? QString::fromUtf8(entry.example) : QString();
                info.note = entry.note ? QString::fromUtf8(entry.note) : QString();
            }
        }
        m_modifiers.push_back(std::move(info));
    }
}

std::optional<ModifierInfo> ModifiersDatabase::get_modifier(const QString& code) const
{
    // The argument alone is normalised, so " lt " finds "LT"; the table's codes must already be
    // upper case to be found.
    const QString wanted = code.toUpper().trimmed();
    for (const ModifierInfo& info : m_modifiers) {
        if (info.code == wanted)
            return info;
    }
    return std::nullopt;
}

std::vector<ModifierMatch> ModifiersDatabase::search(const QString& query, int limit) const
{
    const QString q = query.toLower().trimmed();
    std::vector<ModifierMatch> matches;
    for (const ModifierInfo& info : m_modifiers) {
        // Testing before matching makes a limit of 0 or less return nothing.
        if (static_cast<int>(matches.size()) >= limit)
            break;
        // An empty query is contained in each code, so it returns the first limit modifiers as
        // "code" matches.
        if (info.code.toLower().contains(q))
            matches.push_back({info.code, info.description, info.category, QStringLiteral("code")});
        else if (info.description.toLower().contains(q))
            matches.push_back({info.code, info.description, info.category, QStringLiteral("description")});
    }
    return matches;
}
