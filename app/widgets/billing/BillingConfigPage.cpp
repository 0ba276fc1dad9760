#include "widgets/billing/BillingConfigPage.h"

#include "billing/BillingConfig.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The dialog wording for one kind of list; the delete question is the same for them all and is not
// kept here.
struct SectionTexts {
    QString add_title;
    QString add_prompt;
    QString edit_prompt;
};

// Picks the wording by the section's type key: "payer" gives the title "Add Payer" and the prompt
// "Edit Payer:". A key without a case of its own still gets usable, generic wording.
SectionTexts texts_for(const QString& type)
{
    if (type == QLatin1String("carc"))
        return {"Add CARC", "Enter CARC code and description (e.g., CO-999 - Description):", "Edit CARC:"};
    if (type == QLatin1String("provider"))
        return {"Add Provider", "Enter provider name and NPI (e.g., Dr. Name - NPI: 1234567890):", "Edit Provider:"};
    if (type == QLatin1String("payer"))
        return {"Add Payer", "Enter payer name and ID (e.g., Insurance Co - Payer ID: 12345):", "Edit Payer:"};
    if (type == QLatin1String("facility"))
        return {"Add Facility", "Enter facility name and address:", "Edit Facility:"};
    if (type == QLatin1String("referring"))
        return {"Add Referring Provider", "Enter provider name and NPI:", "Edit Referring Provider:"};
    if (type == QLatin1String("pos"))
        return {"Add Place of Service", "Enter POS code and description (e.g., 99 - Description):",
                "Edit Place of Service:"};
    if (type == QLatin1String("status"))
        return {"Add Claim Status", "Enter new claim status (e.g., Pending Review):", "Edit Claim Status:"};
    return {"Add Item", "Enter item:", "Edit Item:"};
}

} // namespace

BillingConfigPage::BillingConfigPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("setupPage"));
    setAttribute(Qt::WA_StyledBackground, true);
    // The style sheet is built from the object name, so the name has to be set before this line.
    setStyleSheet(Styles::dark_page(objectName()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Configuration Settings"), this);
    title->setStyleSheet(Styles::dark_text("white", 16, true));
    layout->addWidget(title);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(Styles::config_scroll_area());
    auto* inner = new QWidget(scroll);
    auto* sections = new QVBoxLayout(inner);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(15);
    // No configuration is set yet at this point, so the sections start out with the built-in
    // entries.
    for (const auto& s : BillingConfig::sections())
        sections->addWidget(section(s.type, s.title));
    // Takes up the spare height, so that short lists stay at the top instead of being spread out.
    sections->addStretch();
    scroll->setWidget(inner);
    layout->addWidget(scroll, 1);
}

// Builds the frame of one list: a heading with its add button, and below it an empty layout that
// fill() populates. The type key ties the parts together: it names the button ("carc" gives
// "add_carc"), finds the layout in m_rows and selects the list in the configuration.
QWidget* BillingConfigPage::section(const char* type, const char* title)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("configSection"));
    frame->setStyleSheet(Styles::config_section());
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* head = new QHBoxLayout();
    auto* name = new QLabel(QLatin1String(title), frame);
    name->setStyleSheet(Styles::dark_text("white", 12, true));
    head->addWidget(name);
    head->addStretch();
    auto* add = new QPushButton(QStringLiteral("+ Add"), frame);
    add->setObjectName(QStringLiteral("add_") + QLatin1String(type));
    add->setStyleSheet(Styles::config_add_button());
    add->setCursor(Qt::PointingHandCursor);
    head->addWidget(add);
    layout->addLayout(head);
    auto* rows = new QVBoxLayout();
    rows->setContentsMargins(0, 5, 0, 0);
    rows->setSpacing(4);
    layout->addLayout(rows);
    const QString kind = QLatin1String(type);
    // Has to come before fill(), which looks the layout up by this key.
    m_rows.insert(kind, rows);
    connect(add, &QPushButton::clicked, this, [this, kind] { add_entry(kind); });
    fill(kind);
    return frame;
}

// Keeps the pointer without taking ownership, so the configuration has to outlive its use here or
// be replaced by another call. Null is allowed: the sections go back to the built-in entries, and
// adding, editing and deleting do nothing.
void BillingConfigPage::set_config(BillingConfig* config)
{
    m_config = config;
    for (const QString& type : m_rows.keys())
        fill(type);
}

// Reads the entries back from the row labels, in row order, so a position in the result is also
// the index that edit_entry and delete_entry take. An unknown type has no layout and gives an
// empty list.
QStringList BillingConfigPage::shown_entries(const QString& type) const
{
    QStringList out;
    QVBoxLayout* rows = m_rows.value(type);
    for (int i = 0; rows && i < rows->count(); ++i)
        if (auto* label = rows->itemAt(i)->widget()->findChild<QLabel*>())
            out << label->text();
    return out;
}

// Rebuilds the rows of one section from the current list. The type has to be one that section()
// has registered, because the layout is used without a check.
void BillingConfigPage::fill(const QString& type)
{
    QVBoxLayout* rows = m_rows.value(type);
    // The rows go later: the button whose click led here is one of them.
    while (QLayoutItem* item = rows->takeAt(0)) {
        // deleteLater() leaves the widget alive until control is back in the event loop; hiding it
        // keeps the old row from showing beside the new ones meanwhile.
        item->widget()->hide();
        item->widget()->deleteLater();
        // takeAt() hands the layout item over to the caller, and deleting the item does not delete
        // its widget.
        delete item;
    }
    const std::string kind = type.toStdString();
    const std::vector<std::string> entries = m_config ? m_config->entries(kind) : BillingConfig::built_in(kind);
    for (int i = 0; i < int(entries.size()); ++i) {
        auto* row = new QFrame(this);
        row->setObjectName(QStringLiteral("configEntry"));
        row->setStyleSheet(Styles::config_entry_row());
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 4, 8, 4);
        auto* text = new QLabel(QString::fromStdString(entries[std::size_t(i)]), row);
        text->setStyleSheet(Styles::dark_text("#E0E0E0", 10));
        line->addWidget(text);
        line->addStretch();
        auto* edit = new QPushButton(QStringLiteral("Edit"), row);
        edit->setStyleSheet(Styles::config_edit_button());
        auto* remove = new QPushButton(QStringLiteral("\u2715"), row);
        remove->setStyleSheet(Styles::config_delete_button());
        line->addWidget(edit);
        line->addWidget(remove);
        // The buttons capture the row's position, not its text: the third payer row calls
        // edit_entry("payer", 2). This holds only until the list changes, when fill() makes new
        // rows with new positions.
        connect(edit, &QPushButton::clicked, this, [this, type, i] { edit_entry(type, i); });
        connect(remove, &QPushButton::clicked, this, [this, type, i] { delete_entry(type, i); });
        rows->addWidget(row);
    }
}

// Turns a write result into a yes or no for the caller and reports a failure to the user. On false
// the callers return at once, so the rows stay as they were and lists_changed is not emitted.
bool BillingConfigPage::saved(const WriteResult& result)
{
    if (!result.ok) {
        UserDialogs::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Failed to save the list: ") + QString::fromStdString(result.reason));
        return false;
    }
    return true;
}

void BillingConfigPage::add_entry(const QString& type)
{
    if (!m_config)
        return;
    const SectionTexts t = texts_for(type);
    const auto text = UserDialogs::instance().text_input(this, t.add_title, t.add_prompt);
    // A dialog without a result and an empty text are treated alike: nothing is written.
    if (!text || text->isEmpty())
        return;
    if (!saved(m_config->add(type.toStdString(), text->toStdString())))
        return;
    // The rows are rebuilt before the signal, so a listener that calls shown_entries() already
    // sees the new entry.
    fill(type);
    emit lists_changed();
    UserDialogs::info(this, QStringLiteral("Added"), QStringLiteral("Added: ") + *text);
}

void BillingConfigPage::edit_entry(const QString& type, int index)
{
    const QStringList entries = shown_entries(type);
    // The index is checked against the rows on screen: with three entries, 0 to 2 pass and 3 is
    // ignored. Ruling out negative values here also keeps the later conversion to std::size_t from
    // wrapping round to a huge position.
    if (!m_config || index < 0 || index >= entries.size())
        return;
    const auto text = UserDialogs::instance().text_input(this, QStringLiteral("Edit"), texts_for(type).edit_prompt,
                                                         entries[index]);
    if (!text || text->isEmpty())
        return;
    if (!saved(m_config->replace(type.toStdString(), std::size_t(index), text->toStdString())))
        return;
    fill(type);
    emit lists_changed();
    UserDialogs::info(this, QStringLiteral("Updated"), QStringLiteral("Updated to: ") + *text);
}

void BillingConfigPage::delete_entry(const QString& type, int index)
{
    const QStringList entries = shown_entries(type);
    if (!m_config || index < 0 || index >= entries.size())
        return;
    // Kept from before the removal, because the closing message still names the entry once its row
    // is gone.
    const QString entry = entries[index];
    if (!UserDialogs::ask(this, QStringLiteral("Confirm Delete"),
                          QStringLiteral("Are you sure you want to delete:\n\n") + entry + QStringLiteral("?"), false))
        return;
    if (!saved(m_config->remove(type.toStdString(), std::size_t(index))))
        return;
    fill(type);
    emit lists_changed();
    UserDialogs::info(this, QStringLiteral("Deleted"), QStringLiteral("Deleted: ") + entry);
}
