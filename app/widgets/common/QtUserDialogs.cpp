/*
 * Implements the user dialogs with stock Qt widgets and chooses which implementation the rest of
 * the program talks to. Callers reach the dialogs through UserDialogs::instance(), which returns
 * the object given to install() or, without one, a built-in QtUserDialogs. The methods block until
 * the user answers and turn a cancelled dialog into an empty optional, an empty string or false.
 */
#include "widgets/common/QtUserDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

// Not owned: the installed object must outlive its use here. Null selects the built-in Qt dialogs.
UserDialogs* g_installed = nullptr;

QMessageBox::Icon to_qt(UserDialogs::Icon icon)
{
    switch (icon) {
    case UserDialogs::Icon::Information: return QMessageBox::Information;
    case UserDialogs::Icon::Warning: return QMessageBox::Warning;
    case UserDialogs::Icon::Critical: return QMessageBox::Critical;
    case UserDialogs::Icon::Question: return QMessageBox::Question;
    }
    // Reached just for a value outside the enumerators. With no default case, the compiler can
    // warn when a new icon is left out of the switch.
    return QMessageBox::NoIcon;
}

} // namespace

UserDialogs& UserDialogs::instance()
{
    static QtUserDialogs qt_dialogs;
    return g_installed ? *g_installed : qt_dialogs;
}

// Passing null brings the Qt dialogs back. References obtained earlier from instance() still point
// at the previous object.
void UserDialogs::install(UserDialogs* dialogs)
{
    g_installed = dialogs;
}

void QtUserDialogs::message(QWidget* parent, Icon icon, const QString& title, const QString& text)
{
    // Messages quote names and values as they are: never read as markup.
    QMessageBox box(to_qt(icon), title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtUserDialogs::detailed_message(QWidget* parent, Icon icon, const QString& title, const QString& text,
                                     const QString& details)
{
    QMessageBox box(to_qt(icon), title, text, QMessageBox::Ok, parent);
    box.setDetailedText(details);
    box.exec();
}

// Escape or closing the box counts as No, even when default_yes makes Yes the button that Enter
// presses.
bool QtUserDialogs::question(QWidget* parent, const QString& title, const QString& text, bool default_yes)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(default_yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// An accepted but empty field returns an empty string, which differs from the nullopt of a
// cancelled dialog.
std::optional<QString> QtUserDialogs::text_input(QWidget* parent, const QString& title, const QString& label,
                                                 const QString& initial)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(initial);
    // Wide enough to show the whole proposed text ("Template - " and a claim name).
    const int wanted = dialog.fontMetrics().horizontalAdvance(initial) + 80;
    // The dialog is widened, not narrowed: a 500 px text asks for 580 px, and a 1000 px text asks
    // for 1080 and is held at 900.
    if (wanted > dialog.sizeHint().width())
        dialog.resize(std::min(wanted, 900), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString QtUserDialogs::open_file_name(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selected_filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selected_filter);
}

QString QtUserDialogs::save_file_name(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selected_filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selected_filter);
}

QString QtUserDialogs::existing_directory(QWidget* parent, const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

// Returns the position in options, counted from 0, or nullopt when the user cancels. Four options
// still get buttons, five get the list.
std::optional<int> QtUserDialogs::choose(QWidget* parent, const QString& title, const QString& text,
                                         const QStringList& options)
{
    // A message box lays its buttons out in one row and cuts their labels once they pass its
    // width: a long list of choices (the denial statuses) is offered as a list instead.
    constexpr int kMostButtons = 4;
    if (options.size() > kMostButtons) {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(text);
        dialog.setComboBoxItems(options);
        dialog.setComboBoxEditable(false);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // The lookup goes by text, so options need distinct texts: of two equal ones the first
        // index is returned.
        const int index = options.indexOf(dialog.textValue());
        return index < 0 ? std::nullopt : std::optional<int>(index);
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> buttons;
    for (const QString& option : options)
        buttons << box.addButton(option, QMessageBox::ActionRole);
    // Cancel is left out of the buttons list, so clicking it, or pressing Escape, gives index -1
    // below and thus nullopt.
    box.addButton(QMessageBox::Cancel);
    box.exec();
    const int index = buttons.indexOf(box.clickedButton());
    if (index < 0)
        return std::nullopt;
    return index;
}

std::optional<QString> QtUserDialogs::pick_color(QWidget* parent, const QString& title, const QString& initial)
{
    // A cancelled colour dialog returns an invalid QColor. An accepted one is returned as
    // "#rrggbb", so "red" as the initial colour comes back as "#ff0000".
    const QColor colour = QColorDialog::getColor(QColor(initial), parent, title, QColorDialog::DontUseNativeDialog);
    if (!colour.isValid())
        return std::nullopt;
    return colour.name();
}
