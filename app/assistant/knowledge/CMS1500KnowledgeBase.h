#pragma once

#include "assistant/knowledge/FieldKnowledge.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// One scored hit of the knowledge search.
struct KnowledgeHit {
    enum class Kind { Field, Pos, Modifier };
    Kind kind;
    QString key;  // box, place-of-service code or modifier code
    QString text; // place-of-service name or modifier description (boxes: see field)
    const FieldKnowledge* field = nullptr;
    int score = 0;
};

using CodeTexts = std::vector<std::pair<QString, QString>>;

// What the assistant knows about the claim form itself: the boxes, the place-of-service codes, a
// short modifier list, the common denial reasons and the billing tips. Compiled in; no state.
class CMS1500KnowledgeBase final {
public:
    // "Box 1A", "#17b" and "33A" find 1a, 17b and 33a; 24b finds nothing.
    const FieldKnowledge* get_field_info(const QString& box) const;
    // The place-of-service name, or "Unknown POS code". Exact: 11 is found, 011 is not.
    QString get_pos_code(const QString& code) const;
    // Up to ten hits whose texts contain the whole lower-cased query, best score first.
    std::vector<KnowledgeHit> search_knowledge(const QString& query) const;

    static const CodeTexts& PLACE_OF_SERVICE();
    static const CodeTexts& MODIFIERS();
    static const CodeTexts& DENIAL_REASONS();
    static const QStringList& BILLING_TIPS();
};
