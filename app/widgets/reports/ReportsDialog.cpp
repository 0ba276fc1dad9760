/*
 * Builds a grid of report buttons from the catalogue and a row of date fields, and turns a press
 * into a report key for the listener. Each button carries its key to choose(), which emits it only
 * when range_problem() finds nothing wrong. The dates stay text until range() parses them with
 * typed_date(), so a bad date is told at the press and not during typing. The signal carries the
 * key alone, so a listener takes the dates from range().
 */
#include "widgets/reports/ReportsDialog.h"

#include "reports/ReportCatalogue.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReportsDialog::ReportsDialog(QWidget* parent, const std::optional<ReportRunner::Range>& offered) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Generate Reports"));
    setFixedSize(850, 850);
    setStyleSheet(Styles::reports_dialog());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->setSpacing(15);
    auto* grid = new QGridLayout();
    grid->setSpacing(15);
    const auto& categories = ReportCatalogue::categories();
    // Two to a row, filled left to right: the sixth category, n = 5, goes to row 2, column 1.
    for (int n = 0; n < int(categories.size()); ++n)
        grid->addWidget(create_category_widget(categories[size_t(n)]), n / 2, n % 2, Qt::AlignTop);
    outer->addLayout(grid);
    outer->addWidget(create_range_row(offered));
    outer->addStretch();
}

QWidget* ReportsDialog::create_category_widget(const char* category)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("reportCategory"));
    frame->setStyleSheet(Styles::report_category_frame());
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);
    auto* title = new QLabel(QString::fromLatin1(category), frame);
    title->setStyleSheet(Styles::report_category_title());
    layout->addWidget(title);
    for (const auto& entry : ReportCatalogue::entries()) {
        if (QLatin1String(entry.category) != QLatin1String(category))
            continue;
        auto* button = new QPushButton(QStringLiteral("    ") + QString::fromLatin1(entry.label), frame);
        // The key doubles as the object name, which is how button_for() finds the button again.
        button->setObjectName(QString::fromLatin1(entry.key));
        button->setFixedHeight(30);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(Styles::report_button());
        const QString key = QString::fromLatin1(entry.key);
        connect(button, &QPushButton::clicked, this, [this, key] { choose(key); });
        layout->addWidget(button);
    }
    return frame;
}

QWidget* ReportsDialog::create_range_row(const std::optional<ReportRunner::Range>& offered)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Dates:"), row));
    m_all_claims = new QCheckBox(QStringLiteral("All claims"), row);
    m_all_claims->setChecked(!offered);
    layout->addWidget(m_all_claims);
    const QDate today = QDate::currentDate();
    const auto date_field = [row](const QDate& date) {
        auto* field = new QLineEdit(row);
        // Typing overwrites the field digit by digit: the date typed is the date taken, never one
        // a bound or another field turned it into on the way.
        field->setInputMask(QStringLiteral("99/99/9999;_"));
        field->setText(date.toString(QStringLiteral("MM/dd/yyyy")));
        field->setPlaceholderText(QStringLiteral("MM/DD/YYYY"));
        field->setFixedWidth(110);
        return field;
    };
    // Without an offered range the fields still get one, 1 January of this year to today, ready
    // for when the box is unticked.
    m_from = date_field(offered ? offered->from : QDate(today.year(), 1, 1));
    m_to = date_field(offered ? offered->to : today);
    // The box was set before toggled is connected below, so the fields' first state has to be set
    // by hand.
    m_from->setEnabled(!!offered);
    m_to->setEnabled(!!offered);
    layout->addWidget(new QLabel(QStringLiteral("From"), row));
    layout->addWidget(m_from);
    layout->addWidget(new QLabel(QStringLiteral("To"), row));
    layout->addWidget(m_to);
    layout->addStretch();
    connect(m_all_claims, &QCheckBox::toggled, this, [this](bool all) {
        m_from->setEnabled(!all);
        m_to->setEnabled(!all);
    });
    return row;
}

QDate ReportsDialog::typed_date(const QString& text)
{
    // The mask lets positions stay blank, so spaces are dropped before parsing: "3 / 5 /2026"
    // becomes "3/5/2026", which M/d/yyyy accepts. Text that matches neither format gives an
    // invalid date.
    const QString typed = text.simplified().remove(QLatin1Char(' '));
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy"}) {
        const QDate date = QDate::fromString(typed, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return QDate();
}

std::optional<ReportRunner::Range> ReportsDialog::range() const
{
    if (m_all_claims->isChecked())
        return std::nullopt;
    // Either date may be invalid here, and From may lie after To; range_problem() is what rules
    // that out.
    return ReportRunner::Range{typed_date(m_from->text()), typed_date(m_to->text())};
}

QString ReportsDialog::range_problem() const
{
    const auto chosen = range();
    if (!chosen)
        return QString();
    if (!chosen->from.isValid())
        return QStringLiteral("From \"%1\" is not a date: type it as MM/DD/YYYY.").arg(m_from->text());
    if (!chosen->to.isValid())
        return QStringLiteral("To \"%1\" is not a date: type it as MM/DD/YYYY.").arg(m_to->text());
    // Equal dates pass; From 12/20/2026 with To 01/01/2026 is refused.
    if (chosen->from > chosen->to)
        return QStringLiteral("From %1 is after To %2. Choose a From date on or before the To date.")
            .arg(chosen->from.toString(QStringLiteral("MM/dd/yyyy")), chosen->to.toString(QStringLiteral("MM/dd/yyyy")));
    return QString();
}

void ReportsDialog::choose(const QString& key)
{
    // Checked before the signal, so a listener calling range() gets either no range or two valid
    // dates in order; after a warning the dialog stays open with the text as typed.
    const QString problem = range_problem();
    if (!problem.isEmpty()) {
        UserDialogs::warning(this, QStringLiteral("Date Range"), problem);
        return;
    }
    emit report_chosen(key);
}

QPushButton* ReportsDialog::button_for(const QString& key) const
{
    // Searches nested children too, since the buttons sit inside the category frames; null when no
    // button has that key.
    return findChild<QPushButton*>(key);
}
