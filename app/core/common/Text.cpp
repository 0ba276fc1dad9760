#include "common/Text.h"

#include <QString>

namespace text {

std::string upper(const std::string& text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

std::string lower(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

} // namespace text
