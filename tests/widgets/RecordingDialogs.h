#pragma once

#include "widgets/common/UserDialogs.h"

#include <QStringList>

#include <deque>

// Answers dialogs from queues and records what they were shown and proposed: each message,
// each choice, and each save-file prompt's caption, proposed name and filter.
class RecordingDialogs final : public UserDialogs {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
    };
    struct SavePrompt {
        QString caption;
        QString proposed;
        QString filter;
    };

    RecordingDialogs() { UserDialogs::install(this); }
    ~RecordingDialogs() override { UserDialogs::install(nullptr); }

    std::deque<QString> files;             // answers of save-file prompts; empty: cancelled
    std::deque<std::optional<int>> choices; // answers of choices; empty: cancelled
    QList<Shown> shown;
    QList<SavePrompt> save_prompts;
    QList<Shown> choices_shown; // title and text of each choice, with its options in text's last line

    void message(QWidget*, Icon icon, const QString& title, const QString& text) override
    {
        shown.append({icon, title, text});
    }
    bool question(QWidget*, const QString& title, const QString& text, bool) override
    {
        shown.append({Icon::Question, title, text});
        return false;
    }
    std::optional<QString> text_input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString open_file_name(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString save_file_name(QWidget*, const QString& caption, const QString& dir, const QString& filter, QString*) override
    {
        save_prompts.append({caption, dir, filter});
        if (files.empty())
            return {};
        const QString answer = files.front();
        files.pop_front();
        return answer;
    }
    QString existing_directory(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> pick_color(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<int> choose(QWidget*, const QString& title, const QString& text, const QStringList& options) override
    {
        choices_shown.append({Icon::Question, title, text + QLatin1Char('\n') + options.join(QLatin1Char('|'))});
        if (choices.empty())
            return std::nullopt;
        const auto answer = choices.front();
        choices.pop_front();
        return answer;
    }
};
