/*
 * Reads a list of id and widget pairs into JSON or into placement records, without changing the
 * widgets. A widget that is neither a checkable button nor a line edit leaves no key in the JSON,
 * but placed_fields still returns an entry for it.
 */
#include "widgets/form/FormWidgetValues.h"

#include <QAbstractButton>
#include <QGraphicsProxyWidget>
#include <QLineEdit>

#include <optional>

namespace {

std::optional<QString> value_of(QWidget* widget, bool trim)
{
    if (!widget)
        return std::nullopt;
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
        return button->isChecked() ? QStringLiteral("X") : QString();
    if (auto* input = qobject_cast<QLineEdit*>(widget))
        return trim ? input->text().trimmed() : input->text();
    return std::nullopt;
}

Json collect(const FormWidgetValues::Widgets& widgets, bool trim)
{
    Json values = Json::object();
    for (const auto& [id, widget] : widgets) {
        // An unchecked box or an empty input gives an empty string, which is still a value and
        // gets its key; nullopt alone skips the id.
        if (const auto value = value_of(widget, trim))
            values[id.toStdString()] = value->toStdString();
    }
    return values;
}

} // namespace

Json FormWidgetValues::scrub_values(const Widgets& widgets)
{
    return collect(widgets, true);
}

Json FormWidgetValues::print_values(const Widgets& widgets)
{
    return collect(widgets, false);
}

std::vector<PlacedField> FormWidgetValues::placed_fields(const Widgets& widgets)
{
    std::vector<PlacedField> fields;
    for (const auto& [id, widget] : widgets) {
        PlacedField field;
        field.id = id.toStdString();
        // A null widget keeps its place as an entry with the id alone, so the result has as many
        // entries as the list, in the same order.
        if (!widget) {
            fields.push_back(field);
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(widget);
        field.checkable = button && button->isCheckable();
        if (auto* input = qobject_cast<QLineEdit*>(widget))
            field.alignment = input->alignment() & Qt::AlignHorizontal_Mask;
        if (QGraphicsProxyWidget* proxy = widget->graphicsProxyWidget())
            field.scene_rect = QRectF(proxy->scenePos(), QSizeF(widget->width(), widget->height()));
        fields.push_back(field);
    }
    return fields;
}
