/*
 * Stands in for the user when widget tests raise dialogs. Constructing an object installs it as
 * the application's UserDialogs; calls that need an answer then take the front of a queue without
 * blocking, and what was shown goes into public lists. A test fills the queues before the action
 * it checks and reads the lists afterwards. Destruction installs null whatever was installed
 * before, so keep one object alive at a time.
 */
#pragma once

#include "widgets/common/UserDialogs.h"

#include <QStringList>

#include <deque>

// Answers the application's dialogs from queues filled by a test, and records what was shown
// and proposed. An empty queue answers No / cancel / empty.
class ScriptedDialogs final : public UserDialogs {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
        QString details; // a detailed message's unfolding text
    };
    struct SavePrompt {
        QString caption;
        QString proposed;
        QString filter;
    };
    struct Choice {
        QString title;
        QString text;
        QStringList options;
    };

    ScriptedDialogs() { UserDialogs::install(this); }
    ~ScriptedDialogs() override { UserDialogs::install(nullptr); }

    std::deque<bool> questions;
    std::deque<std::optional<QString>> texts;
    // Shared by the open, save and folder prompts, so answers must be queued in the order those
    // prompts come.
    std::deque<QString> files;
    // Queueing std::nullopt cancels that one choice and leaves later answers in place.
    std::deque<std::optional<int>> choices;
    std::deque<std::optional<QString>> colors;
    QList<Shown> shown;       // every message and question, in order
    QStringList asked_titles; // titles of questions and prompts
    QList<Choice> choices_asked;
    QStringList file_dirs;    // the folder or file each file chooser proposed
    QList<SavePrompt> save_prompts;

    void message(QWidget*, Icon icon, const QString& title, const QString& text) override
    {
        shown.append({icon, title, text, QString()});
    }
    void detailed_message(QWidget*, Icon icon, const QString& title, const QString& text,
                          const QString& details) override
    {
        shown.append({icon, title, text, details});
    }
    // A question goes into both shown and asked_titles; the unnamed last argument has no effect on
    // the answer.
    bool question(QWidget*, const QString& title, const QString& text, bool) override
    {
        shown.append({Icon::Question, title, text, QString()});
        asked_titles << title;
        return pop(questions, false);
    }
    std::optional<QString> text_input(QWidget*, const QString& title, const QString&, const QString&) override
    {
        asked_titles << title;
        return pop(texts, std::optional<QString>());
    }
    QString open_file_name(QWidget*, const QString&, const QString& dir, const QString&, QString*) override
    {
        file_dirs << dir;
        return pop(files, QString());
    }
    QString save_file_name(QWidget*, const QString& caption, const QString& dir, const QString& filter, QString*) override
    {
        file_dirs << dir;
        save_prompts.append({caption, dir, filter});
        return pop(files, QString());
    }
    // Takes from files like the other choosers but records neither caption nor folder.
    QString existing_directory(QWidget*, const QString&, const QString&) override { return pop(files, QString()); }
    std::optional<int> choose(QWidget*, const QString& title, const QString& text, const QStringList& options) override
    {
        asked_titles << title;
        choices_asked.append({title, text, options});
        return pop(choices, std::optional<int>());
    }

    std::optional<QString> pick_color(QWidget*, const QString& title, const QString&) override
    {
        asked_titles << title;
        return pop(colors, std::optional<QString>());
    }

    // Exact match over messages and questions. Text prompts, choices and colour prompts do not
    // enter shown; their titles are in asked_titles.
    bool saw(const QString& title) const
    {
        for (const auto& s : shown)
            if (s.title == title)
                return true;
        return false;
    }

private:
    // Copies the front before removing it, because the reference dies with pop_front().
    template <typename T>
    static T pop(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};
