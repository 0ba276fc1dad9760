/*
 * Edits the practice section of the settings through a set of line edits. The helper add_field()
 * enters each edit in m_fields under its settings key, and load() and store() walk that map, so a
 * new field needs only one add_field() call to be both read and written. What the user types stays
 * in the widgets until store() is called.
 */
#include "widgets/setup/PracticeInfoTab.h"

#include "store/Settings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PracticeInfoTab::PracticeInfoTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);

    auto* practice = new QGroupBox(QStringLiteral("Practice Information (Used in Reports)"));
    auto* practice_form = new QFormLayout(practice);
    practice_form->addRow(QStringLiteral("Practice Name:"), add_field("name", "Your Medical Practice"));
    practice_form->addRow(QStringLiteral("Domain/Website:"), add_field("domain", "www.yourpractice.com"));
    practice_form->addRow(QStringLiteral("Address:"), add_field("address", "123 Medical Drive"));
    // The row has no parent yet; addRow() below takes it over, and its fields then get the group
    // box as parent.
    auto* city_row = new QHBoxLayout;
    city_row->addWidget(add_field("city", "City"));
    city_row->addWidget(new QLabel(QStringLiteral("State:")));
    city_row->addWidget(add_field("state", "ST", 50));
    city_row->addWidget(new QLabel(QStringLiteral("ZIP:")));
    city_row->addWidget(add_field("zip", "00000", 80));
    practice_form->addRow(QStringLiteral("City:"), city_row);
    auto* phone_row = new QHBoxLayout;
    phone_row->addWidget(add_field("phone", "(000) 000-0000"));
    phone_row->addWidget(new QLabel(QStringLiteral("Fax:")));
    phone_row->addWidget(add_field("fax", "(000) 000-0000"));
    practice_form->addRow(QStringLiteral("Phone:"), phone_row);
    practice_form->addRow(QStringLiteral("Email:"), add_field("email", "billing@yourpractice.com"));
    layout->addWidget(practice);

    auto* identifiers = new QGroupBox(QStringLiteral("Billing Identifiers"));
    auto* identifiers_form = new QFormLayout(identifiers);
    auto* npi_row = new QHBoxLayout;
    npi_row->addWidget(add_field("npi", "10-digit NPI", 150));
    npi_row->addStretch();
    identifiers_form->addRow(QStringLiteral("NPI:"), npi_row);
    auto* tax_row = new QHBoxLayout;
    tax_row->addWidget(add_field("tax_id", "XX-XXXXXXX", 150));
    tax_row->addStretch();
    identifiers_form->addRow(QStringLiteral("Tax ID:"), tax_row);
    auto* taxonomy_row = new QHBoxLayout;
    taxonomy_row->addWidget(add_field("taxonomy", "10-character code", 150));
    taxonomy_row->addStretch();
    identifiers_form->addRow(QStringLiteral("Taxonomy:"), taxonomy_row);
    layout->addWidget(identifiers);
    layout->addStretch();
}

QLineEdit* PracticeInfoTab::add_field(const QString& member, const QString& placeholder, int max_width)
{
    // Created without a parent: the caller must put it in a layout, which gives it one.
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    // Zero or a negative width means no limit.
    if (max_width > 0)
        field->setMaximumWidth(max_width);
    // The key must be unused: a second insert under it would replace the first field, which would
    // then no longer be loaded or stored.
    m_fields.insert(member, field);
    return field;
}

void PracticeInfoTab::load(const Settings& settings)
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const Json value = settings.get("practice", it.key().toStdString(), "");
        // A value that is not a string, such as a number, shows as an empty field; reading it as a
        // string would throw.
        it.value()->setText(value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString());
    }
}

void PracticeInfoTab::store(Settings& settings) const
{
    // The text goes in as typed, and an empty field overwrites the stored value with an empty
    // string.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        settings.set("practice", it.key().toStdString(), it.value()->text().toStdString());
}
