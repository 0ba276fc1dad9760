/*
 * Declares a fixed form for entering one payment. The accessors hand out the input widgets
 * themselves, so a caller can fill the fields and then run post_payment() just as the button does.
 */
#pragma once

#include <QDialog>

class BillingConfig;
class Database;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTextEdit;

// "Post Payment": records a payment received for one of a patient's stored claims.
class PostPaymentDialog final : public QDialog {
    Q_OBJECT
public:
    // Either pointer may be null, which leaves the matching list without stored names. The config
    // is read during construction only and is not kept.
    PostPaymentDialog(Database* database, BillingConfig* config, QWidget* parent = nullptr);

    // The "Post Payment" button: checks the entries, posts, confirms.
    void post_payment();

    QDateEdit* date() const { return m_date; }
    QComboBox* method() const { return m_method; }
    QLineEdit* check_number() const { return m_check; }
    QComboBox* payer() const { return m_payer; }
    QComboBox* patient() const { return m_patient; }
    QLineEdit* claim_number() const { return m_claim; }
    QLineEdit* billed() const { return m_billed; }
    QLineEdit* paid() const { return m_paid; }
    QLineEdit* adjustment() const { return m_adjustment; }
    QComboBox* adjustment_reason() const { return m_reason; }
    QTextEdit* notes() const { return m_notes; }

signals:
    // Sent after a successful write only, never for a refused or failed one.
    void payment_posted();

private:
    bool refuse(const QString& text);

    // Held as a plain pointer and not deleted here, so the database has to outlive the dialog.
    Database* m_database;
    QDateEdit* m_date = nullptr;
    QComboBox* m_method = nullptr;
    QLineEdit* m_check = nullptr;
    QComboBox* m_payer = nullptr;
    QComboBox* m_patient = nullptr;
    QLineEdit* m_claim = nullptr;
    QLineEdit* m_billed = nullptr;
    QLineEdit* m_paid = nullptr;
    QLineEdit* m_adjustment = nullptr;
    QComboBox* m_reason = nullptr;
    QTextEdit* m_notes = nullptr;
};
