#include "widgets/assistant/ChatMessage.h"

#include "widgets/assistant/ChatMarkup.h"
#include "widgets/common/Styles.h"

#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

ChatMessage::ChatMessage(const QString& text, bool from_user, QWidget* parent, int layout_width)
    : QFrame(parent), m_from_user(from_user)
{
    setStyleSheet(Styles::chat_message_frame());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);

    m_browser = new QTextBrowser(this);
    m_browser->setReadOnly(true);
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->setStyleSheet(Styles::chat_bubble(from_user));
    m_browser->setHtml(Styles::chat_bubble_html(from_user ? 140 : 150, ChatMarkup::to_rich_text(text)));
    connect(m_browser, &QTextBrowser::anchorClicked, this, &ChatMessage::_on_link_clicked);
    layout->addWidget(m_browser);

    // The padding of the bubble's style sits inside the browser, around the document.
    const int padding = from_user ? 28 : 0;
    m_browser->document()->setTextWidth(std::max(100, layout_width - padding));
    m_browser->setFixedHeight(static_cast<int>(m_browser->document()->size().height()) + 20);
}

void ChatMessage::_on_link_clicked(const QUrl& url)
{
    const QString target = url.toString();
    const int colon = target.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    emit code_clicked(target.mid(colon + 1), target.left(colon));
}
