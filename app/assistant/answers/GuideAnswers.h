#pragma once

#include <QString>

class CMS1500KnowledgeBase;

// The answers that need no code look-up: greeting, help, the fixed topics, tips and the general
// knowledge search.
namespace guide_answers {

QString greeting();
QString help();
QString npi();
QString insurance();
QString prior_auth();
QString edi();
QString tips();
QString general(const CMS1500KnowledgeBase& kb, const QString& typed);

} // namespace guide_answers
