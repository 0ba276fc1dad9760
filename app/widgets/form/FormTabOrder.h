#pragma once

#include <QString>

#include <utility>
#include <vector>

// The reading order of the paper claim form, from the carrier block to Box 33b. Each position
// is named by one or more id fragments (a Box 21 cell has one per id scheme); a field id takes
// the position of the longest fragment it contains.
class FormTabOrder final {
public:
    static constexpr int kUnmatched = 9999;

    struct Pattern {
        QString fragment;
        int position;
    };
    static const std::vector<Pattern>& patterns();

    // Position in the cycle of a field id (kUnmatched when no fragment matches).
    static int position_of(const QString& field_id);
    // Indices into field_ids in cycle order: by position, then by the lower-cased id.
    static std::vector<int> order(const std::vector<QString>& field_ids);
};
