#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class CMS1500Agent;
class Database;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QThread;
class QVBoxLayout;
class ReportReadyBar;
class Settings;

// The assistant's chat: the conversation as a column of bubbles, the report-ready bar under it
// and the question input. Answers are worked out on a worker thread (the store is read on this
// thread meanwhile), one question at a time: a question sent while the assistant works waits
// its turn. A code clicked in a bubble is asked to be written into the form field that last
// had focus (code_fill_requested); whoever owns the form answers with on_code_filled.
class AssistantChatPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kPlaceholder = "Ask about billing, coding, or generate reports";
    static constexpr const char* kWorkingPlaceholder = "The assistant is working on your question...";

    // The ready bar is placed between the conversation and the input.
    explicit AssistantChatPage(ReportReadyBar* ready_bar, QWidget* parent = nullptr);
    ~AssistantChatPage() override;

    void set_database(Database* database) { m_database = database; }
    void set_settings(Settings* settings) { m_settings = settings; }

    QVBoxLayout* ai_chat_layout() const { return m_chat_layout; }
    QScrollArea* ai_scroll_area() const { return m_scroll_area; }
    QPlainTextEdit* ai_input() const { return m_input; }
    QPushButton* send_button() const { return m_send; }
    CMS1500Agent* agent() const { return m_agent.get(); }
    bool is_working() const { return m_worker != nullptr; }
    std::optional<QString> focused_field_name() const { return m_focused_field_name; }

public slots:
    void on_field_focused(const QString& field_id);
    void _send_ai_message();
    void _add_ai_message(const QString& text, bool from_user);
    void _handle_code_click(const QString& code, const QString& code_type);
    void _clear_ai_chat();
    void _add_ai_welcome_message();
    // The form's answer to code_fill_requested: whether it has the field, and whether it took the text.
    void on_code_filled(const QString& field_id, const QString& text, bool found, bool filled);

signals:
    void code_fill_requested(const QString& field_id, const QString& text);
    // An answer (or an error line) was added to the conversation.
    void answer_added(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Fill {
        bool found = false;
        bool filled = false;
    };

    QFrame* _create_ai_input_area();
    void _start_next_question();
    void _finish_question(const QString& answer, const QString& report_path);
    void _show_working(bool working);
    bool _ensure_agent(QString* error);
    Fill _request_fill(const QString& field_id, const QString& text);
    void _insert_box21_parts(const QString& code, const QString& field_id);

    Database* m_database = nullptr;
    Settings* m_settings = nullptr;
    std::unique_ptr<CMS1500Agent> m_agent;
    std::optional<QString> m_focused_field_name;

    QScrollArea* m_scroll_area = nullptr;
    QWidget* m_chat_widget = nullptr;
    QVBoxLayout* m_chat_layout = nullptr;
    QPointer<ReportReadyBar> m_ready_bar;
    QPlainTextEdit* m_input = nullptr;
    QPushButton* m_send = nullptr;

    QStringList m_waiting;
    QThread* m_worker = nullptr;
    // Filled by on_code_filled while a fill request is answered.
    std::optional<Fill> m_fill_answer;
};
