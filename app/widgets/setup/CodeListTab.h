#pragma once

#include <QString>
#include <QWidget>

class CodeTableModel;
class Database;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;
struct WriteResult;

// One code list of the setup dialog (CPT, HCPCS or ICD10): a searchable table of the stored
// codes beside a form to add, update and delete them. Changes go to the store at once.
class CodeListTab final : public QWidget {
    Q_OBJECT
public:
    CodeListTab(Database* database, const QString& type, QWidget* parent = nullptr);

    QString type() const { return m_type; }
    // Reads the stored codes of the type again; every row is shown.
    void reload();

    QTableView* table() const { return m_table; }
    CodeTableModel* model() const { return m_model; }
    QLineEdit* search_field() const { return m_search; }
    QLineEdit* code_field() const { return m_code; }
    QTextEdit* description_field() const { return m_description; }
    QLineEdit* category_field() const { return m_category; }
    QDoubleSpinBox* fee_field() const { return m_fee; }
    QString selected_id() const { return m_selected_id; }

    void add_new();
    void update_selected();
    void delete_selected();
    void clear_form();

private:
    void apply_search(const QString& text);
    void select_row(int row);
    void build_form(QWidget* form);
    // False, after telling the user, when the code list file was not written.
    bool tell_if_not_written(const WriteResult& written, const QString& failed);

    Database* m_database;
    QString m_type;
    QString m_selected_id;
    CodeTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QLineEdit* m_search = nullptr;
    QLineEdit* m_code = nullptr;
    QTextEdit* m_description = nullptr;
    QLineEdit* m_category = nullptr;
    QDoubleSpinBox* m_fee = nullptr;
};
