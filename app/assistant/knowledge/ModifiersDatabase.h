#pragma once

#include <QString>

#include <optional>
#include <vector>

// One procedure modifier. usage, example and note are empty for modifiers shown with their
// descriptor alone; has_guidance tells them apart.
struct ModifierInfo {
    QString code;
    QString description;
    QString category;
    bool has_guidance = false;
    QString usage;
    QString example;
    QString note;
};

struct ModifierMatch {
    QString code;
    QString description;
    QString category;
    QString match_type; // "code" or "description"
};

// The CPT and HCPCS procedure modifiers, compiled in, with usage guidance for the common ones.
class ModifiersDatabase final {
public:
    ModifiersDatabase();

    // The modifier whose code equals `code` trimmed and upper-cased.
    std::optional<ModifierInfo> get_modifier(const QString& code) const;
    // Walks the table in order: a code containing the lower-cased query matches by "code",
    // otherwise a description containing it by "description"; stops at limit matches.
    std::vector<ModifierMatch> search(const QString& query, int limit = 20) const;

    // The category that follows from a modifier's code.
    static QString category_for(const QString& code);

private:
    std::vector<ModifierInfo> m_modifiers;
};
