#pragma once

#include <QString>

class Database;

// CPT answers. The assistant keeps no CPT descriptions of its own (the AMA owns them): it shows
// the practice's custom code list, or the code's range category and where to look it up.
namespace cpt_answers {

QString cpt(Database* database, const QString& typed);
// The range category of a CPT code read as a whole number ("Unknown Category" outside them).
QString range_category(const QString& code);

} // namespace cpt_answers
