#pragma once

#include <QString>
#include <QWidget>

// One collapsed patient in the browser: "▶", the display name and the claim count on a grey
// bar. Painted in one widget because a practice lists thousands of patients and the list is
// rebuilt on every refresh. A click anywhere on the row reports the patient.
class PatientRowWidget final : public QWidget {
    Q_OBJECT
public:
    PatientRowWidget(const QString& patient_id, const QString& display_name, int claim_count,
                     QWidget* parent = nullptr);

    const QString& patient_id() const { return m_patient_id; }
    const QString& display_name() const { return m_display_name; }
    // "  (1 claim)", "  (3 claims)", "  (0 claims)".
    const QString& count_text() const { return m_count_text; }
    static QString count_text_for(int claim_count);

    // The new-patient highlight: pale yellow with a gold border.
    void set_flash(bool on);
    bool is_flashing() const { return m_flash; }

    QSize sizeHint() const override;

signals:
    void clicked(const QString& patient_id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_patient_id;
    QString m_display_name;
    QString m_count_text;
    bool m_flash = false;
};
