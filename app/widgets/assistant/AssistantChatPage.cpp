/*
 * Runs the chat page, from typed question to answer bubble, and passes clicked codes to the form.
 * A question is shown at once and queued in m_waiting; _start_next_question hands one at a time to
 * a worker thread, whose finished signal brings the answer back to this thread and on to
 * _finish_question, which schedules the next. A non-null m_worker is the busy flag throughout. A
 * clicked code takes a separate path: a signal asks for the fill, and the reply is expected while
 * that signal is still being emitted.
 */
#include "widgets/assistant/AssistantChatPage.h"

#include "assistant/CMS1500Agent.h"
#include "assistant/answers/DatabasePracticeData.h"
#include "widgets/assistant/ChatMessage.h"
#include "widgets/assistant/InterfaceThreadPracticeData.h"
#include "widgets/common/Styles.h"
#include "widgets/reports/ReportReadyBar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>

// The scroll area and chat layout must exist before the welcome message, which measures the
// viewport and appends to the layout. The ready bar may be null; otherwise this page becomes its
// parent.
AssistantChatPage::AssistantChatPage(ReportReadyBar* ready_bar, QWidget* parent)
    : QWidget(parent), m_ready_bar(ready_bar)
{
    setObjectName(QStringLiteral("assistantChatPage"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(Styles::chat_page());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_scroll_area = new QScrollArea(this);
    m_scroll_area->setFrameShape(QFrame::NoFrame);
    m_scroll_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll_area->setWidgetResizable(true);
    m_scroll_area->setStyleSheet(Styles::chat_scroll_area());
    m_chat_widget = new QWidget(m_scroll_area);
    m_chat_widget->setStyleSheet(Styles::chat_page());
    m_chat_layout = new QVBoxLayout(m_chat_widget);
    m_chat_layout->setContentsMargins(16, 12, 16, 12);
    m_chat_layout->setSpacing(8);
    // The stretch comes before all bubbles, so a short conversation sits at the bottom of the
    // page.
    m_chat_layout->addStretch();
    m_scroll_area->setWidget(m_chat_widget);
    layout->addWidget(m_scroll_area, 1);

    if (m_ready_bar) {
        m_ready_bar->setParent(this);
        m_ready_bar->hide();
        layout->addWidget(m_ready_bar);
    }
    layout->addWidget(_create_ai_input_area());

    _add_ai_welcome_message();
    if (m_ready_bar)
        m_ready_bar->_hide_report_ready_bar();
}

// The worker uses a raw pointer to the agent. Waiting here keeps that pointer valid, because
// m_agent is destroyed only after this body ends.
AssistantChatPage::~AssistantChatPage()
{
    if (!m_worker)
        return;
    // The worker may be waiting for a read on this thread: serve those until it ends.
    m_worker->disconnect(this);
    // Waits in slices of 20 ms and delivers the calls posted to this page in between. One plain
    // wait would deadlock with a worker that is itself waiting for a read here. There is no time
    // limit, so closing takes as long as the running question.
    while (!m_worker->wait(20))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    delete m_worker;
}

QFrame* AssistantChatPage::_create_ai_input_area()
{
    auto* area = new QFrame(this);
    area->setObjectName(QStringLiteral("chatInputArea"));
    area->setStyleSheet(Styles::chat_input_area());
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);

    m_input = new QPlainTextEdit(area);
    m_input->setFixedHeight(80);
    m_input->setPlaceholderText(QString::fromUtf8(kPlaceholder));
    m_input->setStyleSheet(Styles::chat_input());
    m_input->installEventFilter(this);
    layout->addWidget(m_input, 1);

    m_send = new QPushButton(QStringLiteral("\u25B8"), area); // ▸
    m_send->setFixedSize(36, 36);
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setStyleSheet(Styles::chat_send_button());
    connect(m_send, &QPushButton::clicked, this, &AssistantChatPage::_send_ai_message);
    layout->addWidget(m_send, 0, Qt::AlignVCenter);
    return area;
}

// Return sends the question, and returning true keeps the edit from adding a line break as well.
// Shift+Return goes on to the edit and starts a new line. The keypad's Enter is another key code
// and also goes to the edit.
bool AssistantChatPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return && !(key->modifiers() & Qt::ShiftModifier)) {
            _send_ai_message();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The id is kept after focus leaves the field, so a click in the chat still has a target. It is
// unset only until the first field is focused.
void AssistantChatPage::on_field_focused(const QString& field_id) { m_focused_field_name = field_id; }

void AssistantChatPage::_add_ai_welcome_message()
{
    _add_ai_message(QStringLiteral("**CMS-1500 AI Assistant**\n\n"
                                   "I can help you with:\n"
                                   "• **ICD-10, CPT, HCPCS codes** - Search and lookup\n"
                                   "• **Modifier guidance** - When and how to use modifiers\n"
                                   "• **Billing questions** - Claims, denials, compliance\n"
                                   "• **Generate reports** - Click the Reports button above\n\n"
                                   "Just type your question below!"),
                    false);
}

void AssistantChatPage::_add_ai_message(const QString& text, bool from_user)
{
    // Laid out at the width the conversation has now (less the layout's side margins).
    const int width = m_scroll_area->viewport()->width() - 32;
    // A viewport 632 px wide gives a 600 px bubble. At 100 px or less, as when the page has not
    // been laid out yet, the fixed layout width is used.
    auto* bubble = new ChatMessage(text, from_user, m_chat_widget, width > 100 ? width : ChatMessage::kLayoutWidth);
    connect(bubble, &ChatMessage::code_clicked, this, &AssistantChatPage::_handle_code_click);
    m_chat_layout->addWidget(bubble);
    QPointer<ChatMessage> added(bubble);
    if (from_user) {
        // The delay lets the layout place the new bubble first; before that the scroll bar's
        // maximum is still the old one.
        QTimer::singleShot(50, this, [this] {
            m_scroll_area->verticalScrollBar()->setValue(m_scroll_area->verticalScrollBar()->maximum());
        });
    } else {
        // A long answer is shown from its beginning.
        QTimer::singleShot(100, this, [this, added] {
            // The bubble may be gone by now if the chat was cleared within the 100 ms, hence the
            // guarded pointer.
            if (added)
                m_scroll_area->verticalScrollBar()->setValue(added->y() - 10);
        });
    }
}

void AssistantChatPage::_send_ai_message()
{
    const QString text = m_input->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    _add_ai_message(text, true);
    m_input->clear();
    m_waiting << text;
    // While a worker runs the question just stays queued; the end of the current answer picks it
    // up.
    if (!m_worker)
        _start_next_question();
}

// Creates the agent on the first question and keeps it for later ones. The database and settings
// are read only at that moment, so they must be set before then.
bool AssistantChatPage::_ensure_agent(QString* error)
{
    if (m_agent)
        return true;
    try {
        auto agent = std::make_unique<CMS1500Agent>(m_database, m_settings);
        // The wrapper is given this page so that the worker's reads of the store run on the page's
        // thread.
        if (m_database)
            agent->set_practice_data(std::make_unique<InterfaceThreadPracticeData>(
                std::make_unique<DatabasePracticeData>(*m_database, m_settings), this));
        // Stored only once fully set up: if a step above throws, m_agent stays null and the next
        // question tries again.
        m_agent = std::move(agent);
        return true;
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
    } catch (...) {
        *error = QStringLiteral("the assistant could not be started");
    }
    return false;
}

void AssistantChatPage::_start_next_question()
{
    if (m_waiting.isEmpty()) {
        _show_working(false);
        return;
    }
    const QString question = m_waiting.takeFirst();
    QString error;
    if (!_ensure_agent(&error)) {
        // A failed start is treated like an answer, so the questions behind it still get their
        // turn.
        _finish_question(QStringLiteral("Error: ") + error, QString());
        return;
    }
    // Only the agent's own work runs on the worker; what it reads from the store is read here.
    auto answer = std::make_shared<QString>();
    // The worker captures the agent, the question and a shared string, not the page. The string is
    // written by the worker and read only after the thread has finished, so it needs no lock.
    CMS1500Agent* agent = m_agent.get();
    // Exceptions become the answer text here, because one leaving the thread function would end
    // the program. The thread does not run until start() below.
    m_worker = QThread::create([agent, question, answer] {
        try {
            *answer = agent->process_message(question);
        } catch (const std::exception& e) {
            *answer = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        } catch (...) {
            *answer = QStringLiteral("Error: the question could not be answered");
        }
    });
    // With this page as context, the handler runs on the page's thread and may touch widgets.
    connect(m_worker, &QThread::finished, this, [this, answer] {
        m_worker->deleteLater();
        // Cleared before _finish_question, so that listeners to answer_added see the page as idle
        // and the next question can start.
        m_worker = nullptr;
        const QString report = m_agent ? m_agent->last_report_path() : QString();
        _finish_question(*answer, report);
    });
    _show_working(true);
    m_worker->start();
}

void AssistantChatPage::_finish_question(const QString& answer, const QString& report_path)
{
    _add_ai_message(answer, false);
    if (!report_path.isEmpty() && QFileInfo::exists(report_path)) {
        if (m_ready_bar)
            m_ready_bar->_show_report_ready_bar(report_path);
        // Cleared so that the next answer does not announce the same report again. A non-empty
        // path can only have come from the agent, so m_agent is not null here.
        m_agent->clear_last_report_path();
    }
    emit answer_added(answer);
    // The next waiting question starts once this answer is on the page.
    QTimer::singleShot(0, this, [this] {
        // A question sent before this timer fires may already have started the next worker. With B
        // waiting and C just sent, B is started by that send and this call does nothing.
        if (!m_worker)
            _start_next_question();
    });
}

// Only the hints change; the input and button stay enabled because questions may be queued while
// one is worked on.
void AssistantChatPage::_show_working(bool working)
{
    m_input->setPlaceholderText(QString::fromUtf8(working ? kWorkingPlaceholder : kPlaceholder));
    m_send->setToolTip(working ? QString::fromUtf8(kWorkingPlaceholder) : QString());
}

void AssistantChatPage::_clear_ai_chat()
{
    // A layout item does not own its widget, so both are deleted. The stretch is taken out too and
    // has to be added again. Waiting and running questions are left alone, and their answers
    // appear in the cleared chat.
    while (QLayoutItem* item = m_chat_layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    m_chat_layout->addStretch();
    _add_ai_welcome_message();
}

// Asks for a fill and returns the reply at once, so the form must call on_code_filled during the
// emit, through direct connections. With no reply in that time the result is "not found, not
// filled". The first reset drops any stale reply.
AssistantChatPage::Fill AssistantChatPage::_request_fill(const QString& field_id, const QString& text)
{
    m_fill_answer.reset();
    emit code_fill_requested(field_id, text);
    const Fill answer = m_fill_answer.value_or(Fill{});
    m_fill_answer.reset();
    return answer;
}

void AssistantChatPage::on_code_filled(const QString&, const QString&, bool found, bool filled)
{
    // The ids are not compared, since requests are made one after another and the reply belongs to
    // the current one.
    m_fill_answer = Fill{found, filled};
}

void AssistantChatPage::_handle_code_click(const QString& code, const QString&)
{
    if (!m_focused_field_name) {
        _add_ai_message(QStringLiteral("💡 Click on a field in the form first, then click on **%1** to insert it.").arg(code),
                        false);
        return;
    }
    const QString field = *m_focused_field_name;
    const QString f = field.toLower();
    static const char* const kRowCells[] = {"_1a", "_1b", "_2a", "_2b", "_3a", "_3b", "_4a", "_4b"};
    const bool box21_cell = f.contains(QLatin1String("_21_")) &&
                            std::any_of(std::begin(kRowCells), std::end(kRowCells),
                                        [&](const char* cell) { return f.contains(QLatin1String(cell)); });
    // "E11.9" with a focused field such as "x_21_2b" is split over two cells. "E11", having no
    // dot, goes whole into the focused cell.
    if (box21_cell && code.contains(QLatin1Char('.'))) {
        _insert_box21_parts(code, field);
        return;
    }
    const Fill fill = _request_fill(field, code);
    // A field that exists but does not take the text adds no message.
    if (!fill.found)
        _add_ai_message(QStringLiteral("⚠️ Could not find field **%1** to insert the code.").arg(field), false);
    else if (fill.filled)
        _add_ai_message(QStringLiteral("✓ Inserted **%1** into field **%2**").arg(code, field), false);
}

// A Box 21 row of the form is two cells: the category left of the dot, the rest right of it.
void AssistantChatPage::_insert_box21_parts(const QString& code, const QString& field)
{
    // "E11.9" has its dot at 3, giving "E11" and "9". The caller has checked that there is a dot.
    const int dot = code.indexOf(QLatin1Char('.'));
    const QString left = code.left(dot);
    const QString right = code.mid(dot + 1);
    const QString f = field.toLower();
    QString left_id;
    QString right_id;
    // Either cell of a row leads to the same pair: from "x_21_3b" the right id is the field itself
    // and the left id is "x_21_3a". The replacement ignores case because the match was made on a
    // lower-case copy.
    for (int n = 1; n <= 4 && left_id.isEmpty(); ++n) {
        const QString a = QStringLiteral("_%1a").arg(n);
        const QString b = QStringLiteral("_%1b").arg(n);
        if (f.contains(a)) {
            left_id = field;
            right_id = QString(field).replace(a, b, Qt::CaseInsensitive);
        } else if (f.contains(b)) {
            right_id = field;
            left_id = QString(field).replace(b, a, Qt::CaseInsensitive);
        }
    }
    // Both cells are tried before the result is judged, so a failed left cell does not keep the
    // right one from being filled.
    const bool left_filled = _request_fill(left_id, left).filled;
    const bool right_filled = _request_fill(right_id, right).filled;
    if (left_filled && right_filled)
        _add_ai_message(QStringLiteral("✓ Inserted **%1** → **%2** | **%3**").arg(code, left, right), false);
    else if (left_filled)
        _add_ai_message(QStringLiteral("✓ Inserted **%1** (right field not found)").arg(left), false);
    else if (right_filled)
        _add_ai_message(QStringLiteral("✓ Inserted **%1** (left field not found)").arg(right), false);
    else
        _add_ai_message(QStringLiteral("⚠️ Could not find fields to insert the code."), false);
}
