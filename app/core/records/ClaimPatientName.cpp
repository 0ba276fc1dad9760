/*
 * Finds a patient's name in claim data by trying sources from strict to loose: the codec's reading
 * first, then keys containing "_2_patient" and "name", then keys containing "patient" and "name".
 * Each step runs only while the name is still empty.
 */
#include "records/ClaimPatientName.h"

#include "claim/ClaimCodec.h"
#include "common/JsonText.h"

#include <initializer_list>

namespace {

QString trimmed_text(const Json& value)
{
    return QString::fromStdString(JsonText::as_written(value)).trimmed();
}

// A key matches when its lower-cased form contains every part, in any order. A matching key with a
// blank value is passed over and the search goes on.
QString first_under_key_containing(const Json& data, std::initializer_list<const char*> parts)
{
    for (auto it = data.begin(); it != data.end(); ++it) {
        const QString key = QString::fromStdString(it.key()).toLower();
        bool all = true;
        for (const char* part : parts)
            all = all && key.contains(QLatin1String(part));
        const QString name = trimmed_text(it.value());
        if (all && !name.isEmpty())
            return name;
    }
    return QString();
}

} // namespace

QString ClaimPatientName::from_form_data(const Json& data)
{
    if (!data.is_object())
        return QString();
    QString name = QString::fromStdString(ClaimCodec::read_data(data).patient.name).trimmed();
    if (name.isEmpty())
        name = first_under_key_containing(data, {"_2_patient", "name"});
    if (name.isEmpty())
        name = first_under_key_containing(data, {"patient", "name"});
    return name;
}
