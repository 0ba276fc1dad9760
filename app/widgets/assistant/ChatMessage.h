#pragma once

#include <QFrame>

class QTextBrowser;
class QUrl;

// One bubble of the assistant chat: a question (light on grey) or an answer (plain on the page),
// in chat markup. Code links do not navigate: a click reports the code and its type.
class ChatMessage final : public QFrame {
    Q_OBJECT
public:
    // The width the bubble's text is laid out at to fix its height once, when none is given.
    static constexpr int kLayoutWidth = 380;

    ChatMessage(const QString& text, bool from_user, QWidget* parent = nullptr, int layout_width = kLayoutWidth);

    bool is_from_user() const { return m_from_user; }
    QTextBrowser* browser() const { return m_browser; }

signals:
    void code_clicked(const QString& code, const QString& code_type);

private:
    void _on_link_clicked(const QUrl& url);

    bool m_from_user;
    QTextBrowser* m_browser = nullptr;
};
