/*
 * Builds the form for the default look of fields and moves its values between the widgets and
 * Settings. The constructor creates the widgets through build_groups, so load and store can rely
 * on the member pointers. load reads one category for each group of settings, and store copies the
 * shared values to the related categories as well. The small helpers at the top turn stored JSON
 * of an unexpected type into a usable value, so load needs no checks of its own.
 */
#include "widgets/setup/FieldDefaultsTab.h"

#include "store/Settings.h"
#include "widgets/setup/ColorPickerButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The fallback serves twice: as the default handed to get, and again when the stored value is not
// a string.
QString text_setting(const Settings& settings, const char* category, const char* member, const QString& fallback)
{
    const Json value = settings.get(category, member, fallback.toStdString());
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : fallback;
}

// Accepts a number or a string holding a whole number: 12.7 is cut to 12 and "14" gives 14, but
// "14pt" gives the fallback. ok stays false for null, booleans and other types, so they give the
// fallback too.
int int_setting(const Settings& settings, const char* category, const char* member, int fallback)
{
    const Json value = settings.get(category, member, fallback);
    if (value.is_number())
        return static_cast<int>(value.get<double>());
    bool ok = false;
    const int number = value.is_string() ? QString::fromStdString(value.get<std::string>()).toInt(&ok) : 0;
    return ok ? number : fallback;
}

// Only a JSON true counts as set; a stored 1 or "true" reads as off.
bool flag_setting(const Settings& settings, const char* category, const char* member)
{
    const Json value = settings.get(category, member, false);
    return value.is_boolean() && value.get<bool>();
}

QSpinBox* spin(int low, int high)
{
    auto* box = new QSpinBox;
    box->setRange(low, high);
    return box;
}

QComboBox* combo(const QStringList& items)
{
    auto* box = new QComboBox;
    box->addItems(items);
    return box;
}

// Picks the entry that equals the text ignoring case; leaves the selection as it is otherwise.
void select_text(QComboBox* box, const QString& text)
{
    // Ignoring case matters for the alignment, which store writes as "right" while the entry reads
    // "Right".
    const int index = box->findText(text, Qt::MatchFixedString);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

FieldDefaultsTab::FieldDefaultsTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content grow with the scroll area; without it the groups would stay at their own
    // preferred size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(build_groups());
    layout->addWidget(scroll);
}

// Returns the content without a parent; the scroll area takes ownership in setWidget. The widgets
// kept in members belong to this content through its layouts.
QWidget* FieldDefaultsTab::build_groups()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);

    auto* text = new QGroupBox(QStringLiteral("Text Fields (Text, Input, Multiline)"));
    auto* text_form = new QFormLayout(text);
    m_font = combo({"Arial", "Times New Roman", "Courier New", "Verdana", "Georgia"});
    m_size = spin(6, 72);
    auto* font_row = new QHBoxLayout;
    font_row->addWidget(m_font);
    font_row->addWidget(new QLabel(QStringLiteral("Size:")));
    font_row->addWidget(m_size);
    font_row->addStretch();
    text_form->addRow(QStringLiteral("Font:"), font_row);
    m_color = new ColorPickerButton(QStringLiteral("#000000"));
    m_bold = new QCheckBox(QStringLiteral("Bold"));
    m_italic = new QCheckBox(QStringLiteral("Italic"));
    auto* colour_row = new QHBoxLayout;
    colour_row->addWidget(m_color);
    colour_row->addWidget(m_bold);
    colour_row->addWidget(m_italic);
    colour_row->addStretch();
    text_form->addRow(QStringLiteral("Color:"), colour_row);
    layout->addWidget(text);

    auto* number = new QGroupBox(QStringLiteral("Number Fields"));
    auto* number_form = new QFormLayout(number);
    m_decimals = spin(0, 10);
    m_align = combo({"Left", "Right", "Center"});
    number_form->addRow(QStringLiteral("Decimals:"), m_decimals);
    number_form->addRow(QStringLiteral("Align:"), m_align);
    layout->addWidget(number);

    auto* date = new QGroupBox(QStringLiteral("Date Fields"));
    auto* date_form = new QFormLayout(date);
    m_date_format = combo({"MM/DD/YYYY", "DD/MM/YYYY", "YYYY-MM-DD", "MMM DD, YYYY"});
    date_form->addRow(QStringLiteral("Format:"), m_date_format);
    m_date_padding = spin(0, 20);
    // The same value as the fallback in load, so a tab that was never loaded shows the same
    // padding.
    m_date_padding->setValue(3);
    m_date_padding->setToolTip(QStringLiteral("Shift date text right to align with MM/DD/YYYY boxes"));
    auto* padding_row = new QHBoxLayout;
    padding_row->addWidget(m_date_padding);
    padding_row->addWidget(new QLabel(QStringLiteral("(shifts dates right)")));
    padding_row->addStretch();
    date_form->addRow(QStringLiteral("Date Left Padding (px):"), padding_row);
    layout->addWidget(date);

    auto* check = new QGroupBox(QStringLiteral("Checkbox / Radio"));
    auto* check_form = new QFormLayout(check);
    m_check_style = combo({QStringLiteral("Checkmark (\u2713)"), QStringLiteral("X mark (\u2717)"),
                           QStringLiteral("Filled (\u25CF)")});
    m_check_size = spin(10, 30);
    check_form->addRow(QStringLiteral("Check style:"), m_check_style);
    check_form->addRow(QStringLiteral("Size:"), m_check_size);
    layout->addWidget(check);
    layout->addStretch();
    return content;
}

void FieldDefaultsTab::load(const Settings& settings)
{
    // Goes back to the first font before the search, so an unknown stored font shows Arial and not
    // whatever an earlier load had selected.
    m_font->setCurrentIndex(0);
    select_text(m_font, text_setting(settings, "text_field", "font_family", QStringLiteral("Arial")));
    // The spin box clamps to its range, so a stored size of 100 shows as 72 and a later store
    // writes 72.
    m_size->setValue(int_setting(settings, "text_field", "font_size", 12));
    m_color->set_color(text_setting(settings, "text_field", "font_color", QStringLiteral("#000000")));
    m_bold->setChecked(flag_setting(settings, "text_field", "bold"));
    m_italic->setChecked(flag_setting(settings, "text_field", "italic"));
    m_decimals->setValue(int_setting(settings, "number", "decimals", 2));
    select_text(m_align, text_setting(settings, "number", "align", QStringLiteral("right")));
    select_text(m_date_format, text_setting(settings, "date", "format", QStringLiteral("MM/DD/YYYY")));
    m_date_padding->setValue(int_setting(settings, "print", "date_padding", 3));
    // Entry 1 is the X mark, which stays selected when the stored style matches none of the three
    // entries.
    m_check_style->setCurrentIndex(1);
    select_text(m_check_style, text_setting(settings, "checkbox", "check_style", QString()));
    m_check_size->setValue(int_setting(settings, "checkbox", "size", 16));
}

void FieldDefaultsTab::store(Settings& settings) const
{
    const std::string family = m_font->currentText().toStdString();
    const std::string colour = m_color->get_color().toStdString();
    // load reads these three members from text_field alone, so after a store the other two
    // categories hold what the tab shows.
    for (const char* category : {"text_field", "text_label", "multiline"}) {
        settings.set(category, "font_family", family);
        settings.set(category, "font_size", m_size->value());
        settings.set(category, "font_color", colour);
    }
    // Bold and italic go to text_field only; labels and multi-line fields do not receive them.
    settings.set("text_field", "bold", m_bold->isChecked());
    settings.set("text_field", "italic", m_italic->isChecked());
    settings.set("number", "decimals", m_decimals->value());
    settings.set("number", "align", m_align->currentText().toLower().toStdString());
    settings.set("date", "format", m_date_format->currentText().toStdString());
    settings.set("print", "date_padding", m_date_padding->value());
    // The whole entry text is stored, symbol included. Rewording an entry would make values saved
    // earlier miss in load and fall back to the X mark.
    settings.set("checkbox", "check_style", m_check_style->currentText().toStdString());
    for (const char* category : {"checkbox", "radio"})
        settings.set(category, "size", m_check_size->value());
}
