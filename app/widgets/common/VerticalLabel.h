#pragma once

#include <QWidget>

// A caption drawn top to bottom, used on the collapsed billing panel's narrow ribbon.
class VerticalLabel final : public QWidget {
    Q_OBJECT
public:
    explicit VerticalLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont caption_font() const;

    QString m_text;
};
