/*
 * Answers a modifier question by code, by words or generally.
 */
#pragma once

#include <QString>

class ModifiersDatabase;

namespace modifier_answers {

QString modifier(const ModifiersDatabase& modifiers, const QString& lowered, const QString& typed);

} // namespace modifier_answers
