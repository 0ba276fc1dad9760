#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Every message box, question, text prompt and file chooser of the application goes through
// this interface, so tests can answer them. The application installs QtUserDialogs; tests
// install a scripted implementation.
class UserDialogs {
public:
    enum class Icon { Information, Warning, Critical, Question };

    virtual ~UserDialogs() = default;

    virtual void message(QWidget* parent, Icon icon, const QString& title, const QString& text) = 0;
    // A message with detail text the user can unfold (what exactly failed, and where).
    virtual void detailed_message(QWidget* parent, Icon icon, const QString& title, const QString& text,
                                  const QString& details)
    {
        (void)details;
        message(parent, icon, title, text);
    }
    // Yes/No question; true for Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text, bool default_yes = false) = 0;
    // Text prompt; absent when cancelled.
    virtual std::optional<QString> text_input(QWidget* parent, const QString& title, const QString& label,
                                              const QString& initial = QString()) = 0;
    // File choosers; an empty text when cancelled. selected_filter may be null.
    virtual QString open_file_name(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter, QString* selected_filter = nullptr) = 0;
    virtual QString save_file_name(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter, QString* selected_filter = nullptr) = 0;
    virtual QString existing_directory(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // A choice among items (for example the import/export chooser); absent when cancelled.
    virtual std::optional<int> choose(QWidget* parent, const QString& title, const QString& text,
                                      const QStringList& options) = 0;
    // The toolkit's own colour dialog (not the platform's), starting at `initial`; the chosen
    // colour's name ("#rrggbb", lower case), absent when cancelled or not valid.
    virtual std::optional<QString> pick_color(QWidget* parent, const QString& title, const QString& initial) = 0;

    // The installed implementation (QtUserDialogs until another is installed).
    static UserDialogs& instance();
    // Installs an implementation owned by the caller; nullptr restores the Qt one.
    static void install(UserDialogs* dialogs);

    // Shorthands through instance().
    static void info(QWidget* parent, const QString& title, const QString& text)
    {
        instance().message(parent, Icon::Information, title, text);
    }
    static void warning(QWidget* parent, const QString& title, const QString& text)
    {
        instance().message(parent, Icon::Warning, title, text);
    }
    static void critical(QWidget* parent, const QString& title, const QString& text)
    {
        instance().message(parent, Icon::Critical, title, text);
    }
    static void critical(QWidget* parent, const QString& title, const QString& text, const QString& details)
    {
        instance().detailed_message(parent, Icon::Critical, title, text, details);
    }
    static bool ask(QWidget* parent, const QString& title, const QString& text, bool default_yes = false)
    {
        return instance().question(parent, title, text, default_yes);
    }
};
