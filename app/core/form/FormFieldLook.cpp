/*
 * Builds the look of the form's inputs from two settings objects, starting from the struct's
 * defaults and replacing a value only when the stored one is usable. The member helpers turn a
 * missing key or a wrong type into an empty, false or rejected result.
 */
#include "form/FormFieldLook.h"

#include <QColor>

#include <algorithm>

namespace {

QString text_member(const Json& category, const char* key)
{
    if (!category.is_object())
        return QString();
    const auto found = category.find(key);
    return found != category.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                         : QString();
}

// A size stored as a number or as numeric text; absent otherwise.
bool number_member(const Json& category, const char* key, double* value)
{
    if (!category.is_object())
        return false;
    const auto found = category.find(key);
    if (found == category.end())
        return false;
    bool ok = found->is_number();
    if (ok)
        *value = found->get<double>();
    else if (found->is_string())
        *value = QString::fromStdString(found->get<std::string>()).toDouble(&ok);
    // Zero and negative sizes are refused. The output may already be overwritten by then, so
    // callers must test the result before using it.
    return ok && *value > 0;
}

bool flag_member(const Json& category, const char* key)
{
    if (!category.is_object())
        return false;
    const auto found = category.find(key);
    return found != category.end() && found->is_boolean() && found->get<bool>();
}

} // namespace

FormFieldLook FormFieldLook::from_settings(const Json& text_field, const Json& checkbox)
{
    FormFieldLook look;
    const QString family = text_member(text_field, "font_family");
    // Trimming serves only the blank test; the name is stored as written.
    if (!family.trimmed().isEmpty())
        look.font_family = family;
    double size = 0;
    if (number_member(text_field, "font_size", &size))
        look.font_size = size;
    const QString colour = text_member(text_field, "font_color");
    // An empty or unknown colour fails this test, which leaves the default in place.
    if (QColor::isValidColor(colour))
        look.font_color = colour;
    look.bold = flag_member(text_field, "bold");
    look.italic = flag_member(text_field, "italic");
    look.check_mark = mark_for_style(text_member(checkbox, "check_style"));
    return look;
}

QString FormFieldLook::mark_for_style(const QString& check_style)
{
    // Either the symbol anywhere or the word at the start is enough, in any letter case.
    if (check_style.contains(QChar(0x2713)) || check_style.startsWith(QLatin1String("Checkmark"), Qt::CaseInsensitive))
        return QString(QChar(0x2713));
    if (check_style.contains(QChar(0x25CF)) || check_style.startsWith(QLatin1String("Filled"), Qt::CaseInsensitive))
        return QString(QChar(0x25CF));
    return QStringLiteral("X");
}

int FormFieldLook::font_px(double scale) const
{
    // The fraction is cut off: size 11 at scale 2 gives 14.67, so 14. The floor of 1 keeps small
    // scales from producing a zero pixel size.
    return std::max(1, static_cast<int>(font_size * scale / 1.5));
}
