#pragma once

#include <QSet>
#include <QString>

// A saved claim's name: the base name (Box 2) while no stored claim has it, else the base with
// the first free counter, "Doe, Jane (1)", "Doe, Jane (2)", ... A base that already ends in a
// counter is counted on from its stem.
class ClaimNames final {
public:
    static QString next_free(const QString& base_name, const QSet<QString>& taken);
};
