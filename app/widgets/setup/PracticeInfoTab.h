#pragma once

#include <QMap>
#include <QWidget>

class QLineEdit;
class Settings;

// The practice's name, address, contacts and billing identifiers (the `practice` settings).
class PracticeInfoTab final : public QWidget {
    Q_OBJECT
public:
    explicit PracticeInfoTab(QWidget* parent = nullptr);

    // Each field from its member, empty when the member is missing.
    void load(const Settings& settings);
    // Each member as typed; memory only.
    void store(Settings& settings) const;

    QLineEdit* field(const QString& member) const { return m_fields.value(member); }

private:
    QLineEdit* add_field(const QString& member, const QString& placeholder, int max_width = 0);

    QMap<QString, QLineEdit*> m_fields;
};
