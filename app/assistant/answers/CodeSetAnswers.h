#pragma once

#include <QString>

class HCPCSDatabase;
class ICD10Database;

// Answers over the HCPCS Level II and ICD-10-CM code databases.
namespace code_set_answers {

QString hcpcs(HCPCSDatabase& hcpcs, const QString& typed);
QString diagnosis(ICD10Database& icd10, const QString& typed);

} // namespace code_set_answers
