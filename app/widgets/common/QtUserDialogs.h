/*
 * Declares the Qt-backed implementation of the UserDialogs interface, whose calls are modal and
 * return the user's answer directly. It holds no state of its own, so one shared instance can
 * serve every caller.
 */
#pragma once

#include "widgets/common/UserDialogs.h"

// The real dialogs: QMessageBox, QInputDialog, QFileDialog and QColorDialog.
class QtUserDialogs final : public UserDialogs {
public:
    void message(QWidget* parent, Icon icon, const QString& title, const QString& text) override;
    void detailed_message(QWidget* parent, Icon icon, const QString& title, const QString& text,
                          const QString& details) override;
    bool question(QWidget* parent, const QString& title, const QString& text, bool default_yes) override;
    // Nullopt means cancelled; an empty string means the user accepted an empty field.
    std::optional<QString> text_input(QWidget* parent, const QString& title, const QString& label,
                                      const QString& initial) override;
    QString open_file_name(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                           QString* selected_filter) override;
    QString save_file_name(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                           QString* selected_filter) override;
    QString existing_directory(QWidget* parent, const QString& caption, const QString& dir) override;
    // The result is a zero-based index into options, or nullopt on cancel; long lists appear as a
    // combo box instead of buttons.
    std::optional<int> choose(QWidget* parent, const QString& title, const QString& text,
                              const QStringList& options) override;
    std::optional<QString> pick_color(QWidget* parent, const QString& title, const QString& initial) override;
};
