#pragma once

#include <QString>

class CMS1500KnowledgeBase;

// Answers about the form's boxes and the place-of-service codes.
namespace form_answers {

// box: the extracted box text as typed, lower case.
QString box(const CMS1500KnowledgeBase& kb, const QString& box);
QString place_of_service(const CMS1500KnowledgeBase& kb, const QString& lowered);

} // namespace form_answers
