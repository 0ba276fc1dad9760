/*
 * Edits one type of code through a table and a form. Selecting a row copies it into the form and
 * remembers its id; the buttons then check the form, change the store, and read the whole list
 * again. The remembered id, not the table's selection, decides which entry Update and Delete act
 * on. The constructor loads nothing, so reload() has to be called to fill the table.
 */
#include "widgets/setup/CodeListTab.h"

#include "common/Text.h"
#include "store/Database.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"
#include "widgets/setup/CodeTableModel.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The store takes std::string; toStdString() encodes the text as UTF-8.
std::string std_text(const QString& text)
{
    return text.toStdString();
}

} // namespace

CodeListTab::CodeListTab(Database* database, const QString& type, QWidget* parent)
    : QWidget(parent), m_database(database), m_type(type)
{
    auto* layout = new QVBoxLayout(this);
    auto* search_row = new QHBoxLayout;
    search_row->addWidget(new QLabel(QStringLiteral("Search:")));
    m_search = new QLineEdit;
    m_search->setPlaceholderText(QStringLiteral("Search ") + type + QStringLiteral(" codes..."));
    search_row->addWidget(m_search);
    layout->addLayout(search_row);

    auto* splitter = new QSplitter(Qt::Horizontal);
    m_model = new CodeTableModel(this);
    m_table = new QTableView;
    // The model has to be set before the header and selection code below: the header needs its
    // columns to exist, and setting a model gives the table a new selection model.
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(CodeTableModel::CodeColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(CodeTableModel::DescriptionColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(CodeTableModel::CategoryColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(CodeTableModel::FeeColumn, QHeaderView::ResizeToContents);
    // The id stays in the model, where select_row() reads it, but is not shown.
    m_table->setColumnHidden(CodeTableModel::IdColumn, true);
    splitter->addWidget(m_table);

    auto* form = new QWidget;
    build_form(form);
    splitter->addWidget(form);
    splitter->setSizes({550, 300});
    layout->addWidget(splitter);

    connect(m_search, &QLineEdit::textChanged, this, &CodeListTab::apply_search);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_table->selectionModel()->selectedRows();
        // An empty selection is ignored, so losing the selection leaves the form and the
        // remembered id as they were.
        if (!rows.isEmpty())
            select_row(rows.first().row());
    });
}

// Uses m_type for a placeholder, so the constructor must have set it. The fields are created
// without a parent and get one when their layout is installed on a widget.
void CodeListTab::build_form(QWidget* form)
{
    auto* layout = new QVBoxLayout(form);
    auto* group = new QGroupBox(QStringLiteral("Add / Edit Code"));
    auto* fields = new QFormLayout(group);
    m_code = new QLineEdit;
    m_code->setPlaceholderText(QStringLiteral("Enter ") + m_type + QStringLiteral(" code"));
    m_code->setMaxLength(10);
    fields->addRow(QStringLiteral("Code:"), m_code);
    m_description = new QTextEdit;
    m_description->setPlaceholderText(QStringLiteral("Enter description"));
    m_description->setMaximumHeight(80);
    m_description->setAcceptRichText(false);
    // Tab moves on to Category, as in every other field, instead of typing a tab into the description.
    m_description->setTabChangesFocus(true);
    fields->addRow(QStringLiteral("Description:"), m_description);
    m_category = new QLineEdit;
    m_category->setPlaceholderText(QStringLiteral("e.g., Office Visit, Surgery, Lab"));
    fields->addRow(QStringLiteral("Category:"), m_category);
    m_fee = new QDoubleSpinBox;
    // The spin box clamps every value it is given to this range, whether it is typed or set by
    // select_row().
    m_fee->setRange(0, 99999.99);
    m_fee->setDecimals(2);
    m_fee->setPrefix(QStringLiteral("$"));
    fields->addRow(QStringLiteral("Default Fee:"), m_fee);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* add = Styles::make_setup_button(QStringLiteral("Add New"));
    auto* update = Styles::make_setup_button(QStringLiteral("Update"));
    auto* remove = Styles::make_setup_button(QStringLiteral("Delete"));
    buttons->addWidget(add);
    buttons->addWidget(update);
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    auto* clear = Styles::make_setup_button(QStringLiteral("Clear Form"));
    layout->addWidget(clear);
    layout->addStretch();

    connect(add, &QPushButton::clicked, this, &CodeListTab::add_new);
    connect(update, &QPushButton::clicked, this, &CodeListTab::update_selected);
    connect(remove, &QPushButton::clicked, this, &CodeListTab::delete_selected);
    connect(clear, &QPushButton::clicked, this, &CodeListTab::clear_form);
}

void CodeListTab::reload()
{
    // Without a database the table is simply emptied.
    m_model->set_codes(m_database ? m_database->get_custom_codes(std_text(m_type)) : Json::array());
    // Hidden rows are a state of the table, not of the model, so those hidden by a search are
    // shown again here.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_table->setRowHidden(row, false);
}

// Hides the rows that do not match instead of filtering the model, so row numbers stay the same in
// table and model, which select_row() relies on. Code, description and category are searched, the
// fee is not.
void CodeListTab::apply_search(const QString& text)
{
    // Both sides are lowered to ignore case: "OFF" finds the category "Office Visit". An empty
    // text shows every row.
    const QString needle = text.toLower();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const bool shown = needle.isEmpty()
            || m_model->text(row, CodeTableModel::CodeColumn).toLower().contains(needle)
            || m_model->text(row, CodeTableModel::DescriptionColumn).toLower().contains(needle)
            || m_model->text(row, CodeTableModel::CategoryColumn).toLower().contains(needle);
        m_table->setRowHidden(row, !shown);
    }
}

void CodeListTab::select_row(int row)
{
    m_code->setText(m_model->text(row, CodeTableModel::CodeColumn));
    m_description->setPlainText(m_model->text(row, CodeTableModel::DescriptionColumn));
    m_category->setText(m_model->text(row, CodeTableModel::CategoryColumn));
    QString fee = m_model->text(row, CodeTableModel::FeeColumn);
    fee.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    bool ok = false;
    const double amount = fee.toDouble(&ok);
    m_fee->setValue(ok ? amount : 0.0);
    m_selected_id = m_model->text(row, CodeTableModel::IdColumn);
}

// Adds the form's content as a new entry, even when a row is selected. Code and description are
// required after trimming; category and fee are optional.
void CodeListTab::add_new()
{
    const QString code = m_code->text().trimmed();
    const QString description = m_description->toPlainText().trimmed();
    if (code.isEmpty()) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Please enter a code."));
        return;
    }
    if (description.isEmpty()) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Please enter a description."));
        return;
    }
    const QString code_upper = code.toUpper();
    for (const Json& found : m_database->search_custom_codes(std_text(code), std_text(m_type))) {
        // A search hit counts as a duplicate only if its code equals the typed one in upper case,
        // so "j1100" is compared as "J1100". A hit without a code gives an empty string and cannot
        // match.
        if (found.value("code", std::string()) == std_text(code_upper)) {
            UserDialogs::warning(this, QStringLiteral("Duplicate"),
                                 QStringLiteral("Code ") + code_upper + QStringLiteral(" already exists."));
            return;
        }
    }
    const Saved<Json> added = m_database->add_custom_code(std_text(code), std_text(description), std_text(m_type),
                                                          std_text(m_category->text().trimmed()), m_fee->value());
    // Reloads before looking at the write result, so the table shows what the store holds in
    // either case. After a failure the form keeps its content for another try.
    reload();
    if (!tell_if_not_written(added.written, QStringLiteral("Failed to save code: ")))
        return;
    clear_form();
    UserDialogs::info(this, QStringLiteral("Success"),
                      QStringLiteral("Code ") + code_upper + QStringLiteral(" added successfully."));
}

// Overwrites the entry with the remembered id, so the code itself can be changed too. The form and
// the id are kept afterwards, and further edits go to the same entry.
void CodeListTab::update_selected()
{
    if (m_selected_id.isEmpty()) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Please select a code to update."));
        return;
    }
    const QString code = m_code->text().trimmed();
    const QString description = m_description->toPlainText().trimmed();
    if (code.isEmpty() || description.isEmpty()) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Code and description are required."));
        return;
    }
    const Saved<std::optional<Json>> updated = m_database->update_custom_code(std_text(m_selected_id),
                                   Json{{"code", std_text(code)},
                                        {"description", std_text(description)},
                                        {"category", std_text(m_category->text().trimmed())},
                                        {"fee", m_fee->value()}});
    reload();
    if (!tell_if_not_written(updated.written, QStringLiteral("Failed to save code: ")))
        return;
    UserDialogs::info(this, QStringLiteral("Success"),
                      QStringLiteral("Code ") + code.toUpper() + QStringLiteral(" updated."));
}

void CodeListTab::delete_selected()
{
    if (m_selected_id.isEmpty()) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Please select a code to delete."));
        return;
    }
    // Read now because clear_form() empties the field before the last message needs it.
    const QString code = m_code->text();
    if (!UserDialogs::ask(this, QStringLiteral("Confirm Delete"),
                          QStringLiteral("Are you sure you want to delete code ") + code + QStringLiteral("?")))
        return;
    // Reached only once the user has confirmed; a refusal leaves store and form untouched.
    const Saved<bool> deleted = m_database->delete_custom_code(std_text(m_selected_id));
    reload();
    if (!tell_if_not_written(deleted.written, QStringLiteral("Failed to delete code: ")))
        return;
    clear_form();
    UserDialogs::info(this, QStringLiteral("Deleted"), QStringLiteral("Code ") + code + QStringLiteral(" deleted."));
}

// Shared end of add, update and delete. The failed text is a prefix ending in ": ", to which the
// store's reason is added.
bool CodeListTab::tell_if_not_written(const WriteResult& written, const QString& failed)
{
    if (written)
        return true;
    UserDialogs::critical(this, QStringLiteral("Error"), failed + QString::fromStdString(written.reason));
    return false;
}

void CodeListTab::clear_form()
{
    m_code->clear();
    m_description->clear();
    m_category->clear();
    m_fee->setValue(0);
    // Without an id, Update and Delete refuse to run until a row is selected again.
    m_selected_id.clear();
    // Clearing the selection lets a click on the same row count as a change and fill the form
    // again. The selection handler does run here, but finds no rows and leaves the emptied form
    // alone.
    m_table->selectionModel()->clear();
}
