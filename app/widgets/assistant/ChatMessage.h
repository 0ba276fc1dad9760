#pragma once

#include <QFrame>

class QResizeEvent;
class QTextBrowser;
class QUrl;

// One bubble of the assistant chat: a question (light on grey) or an answer (plain on the page),
// in chat markup. Code links do not navigate: a click reports the code and its type. The bubble
// is as tall as its text at the width it has, so that bubbles sit one under the other at the
// chat's spacing whatever the panel's width.
class ChatMessage final : public QFrame {
    Q_OBJECT
public:
    // The width the bubble's text is laid out at until it is given its place, when none is given.
    static constexpr int kLayoutWidth = 380;

    ChatMessage(const QString& text, bool from_user, QWidget* parent = nullptr, int layout_width = kLayoutWidth);

    bool is_from_user() const { return m_from_user; }
    QTextBrowser* browser() const { return m_browser; }

signals:
    void code_clicked(const QString& code, const QString& code_type);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _on_link_clicked(const QUrl& url);
    // The browser's height: its text laid out at `width`, plus the room the bubble keeps around it.
    void fit_height(int width);

    bool m_from_user;
    QTextBrowser* m_browser = nullptr;
};
