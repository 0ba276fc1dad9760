/*
 * Answers a denial question from the lower-cased message text.
 */
#pragma once

#include <QString>

namespace denial_answers {

QString denial(const QString& lowered);

} // namespace denial_answers
