#include "widgets/assistant/ChatMessage.h"

#include "widgets/assistant/ChatMarkup.h"
#include "widgets/common/Styles.h"

#include <QResizeEvent>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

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
    // The style's font is the document's only once the style is applied: measure with it.
    m_browser->ensurePolished();
    m_browser->setHtml(Styles::chat_bubble_html(from_user ? 140 : 150, ChatMarkup::to_rich_text(text)));
    connect(m_browser, &QTextBrowser::anchorClicked, this, &ChatMessage::_on_link_clicked);
    layout->addWidget(m_browser);
    fit_height(layout_width);
}

void ChatMessage::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fit_height(event->size().width());
}

void ChatMessage::fit_height(int width)
{
    // The padding of the bubble's style sits inside the browser, around the document.
    const int padding = m_from_user ? 28 : 0;
    // Measured on a copy: the browser lays its own document out at whatever width its viewport
    // has at the moment, which before the bubble is placed is not the width it will have.
    const std::unique_ptr<QTextDocument> probe(m_browser->document()->clone());
    probe->setTextWidth(std::max(100, width - padding));
    m_browser->setFixedHeight(static_cast<int>(std::ceil(probe->size().height())) + 20);
}

void ChatMessage::_on_link_clicked(const QUrl& url)
{
    const QString target = url.toString();
    const int colon = target.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    emit code_clicked(target.mid(colon + 1), target.left(colon));
}
