#pragma once

#include "widgets/common/UserDialogs.h"

#include <QStringList>

#include <deque>

// Answers the print tests' dialogs and records what they were shown and proposed: each message,
// and each save-file prompt's caption, proposed name and filter.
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

    std::deque<QString> files; // answers of save-file prompts; empty: cancelled
    QList<Shown> shown;
    QList<SavePrompt> save_prompts;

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
    std::optional<int> choose(QWidget*, const QString&, const QString&, const QStringList&) override { return {}; }
};
