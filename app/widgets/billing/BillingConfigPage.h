#pragma once

#include "common/WriteResult.h"

#include <QMap>
#include <QWidget>

class BillingConfig;
class QVBoxLayout;

// The "Setup" page: the seven reference lists of the billing office, each entry added,
// edited and deleted through the dialogs and kept in the data folder.
class BillingConfigPage final : public QWidget {
    Q_OBJECT
public:
    explicit BillingConfigPage(QWidget* parent = nullptr);

    // Shows the lists of this configuration (the built-in entries until one is set).
    void set_config(BillingConfig* config);

    void add_entry(const QString& type);
    void edit_entry(const QString& type, int index);
    void delete_entry(const QString& type, int index);
    // The entries shown in a section.
    QStringList shown_entries(const QString& type) const;

signals:
    void lists_changed();

private:
    QWidget* section(const char* type, const char* title);
    void fill(const QString& type);
    bool saved(const WriteResult& result);

    BillingConfig* m_config = nullptr;
    QMap<QString, QVBoxLayout*> m_rows;
};
