/*
 * Builds a read-only table of claims from a JSON array, once, in the constructor: it sorts an
 * index of the claims, sets up the headers and widths, then has fill_row make the cells of each
 * row. The number cell of a row carries the claim's id, and the double-click handler, row_of and
 * remember_choice find the claim through it, so they still work after the user sorts. Opening and
 * deleting are only announced by signals, delivered from the event loop because a receiver may
 * destroy the table. fit_height must run again when the style sheet changes the header's height.
 */
#include "widgets/browser/ClaimsTable.h"

#include "widgets/browser/NumericTableWidgetItem.h"
#include "widgets/common/Styles.h"

#include "common/JsonText.h"
#include "form/ClaimCellLookup.h"
#include "form/ClaimColumns.h"
#include "records/ClaimRowSummary.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// Pixels added to the width of a sortable column, so that the arrow does not cover its text.
constexpr int kSortArrowRoom = 16;
// Upper limit for the name column, so one very long claim name cannot push the other columns out
// of view.
constexpr int kMaxClaimNameWidth = 260;
constexpr int kRowHeight = 26;
const QColor kActiveBackground("#FFECF1");
const QColor kEmptyCellText("#999999");

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string text_member(const Json& record, const char* key)
{
    return JsonText::member_as_written(record, key);
}

// Only a JSON boolean true counts: a missing key, or the text "true", makes an ordinary claim.
bool is_template_claim(const Json& claim)
{
    auto it = claim.find("is_template");
    return it != claim.end() && it->is_boolean() && it->get<bool>();
}

QFont segoe(int point_size, bool bold = false)
{
    QFont font(QStringLiteral("Segoe UI"), point_size);
    font.setBold(bold);
    return font;
}

// A claim that was never updated falls back to its creation stamp, so the column is empty only if
// both are missing.
std::string claim_time_stamp(const Json& claim)
{
    std::string stamp = text_member(claim, "updatedAt");
    return stamp.empty() ? text_member(claim, "createdAt") : stamp;
}

// Reorders the digits of the stamp as they stand, with no change of time zone:
// "2026-03-22T21:02:11" becomes "MAR-22-2026  (09:02 PM)", and "2026-03-22" becomes "MAR-22-2026".
// An empty stamp gives a dash, and text in neither form its first ten characters.
QString format_last_modified(const QString& stamp)
{
    if (stamp.isEmpty())
        return QStringLiteral("—");
    // The empty first slot lets the month number be the index: 3 gives MAR.
    static const char* const kMonths[] = {"",    "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    static const QRegularExpression with_time(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2})"));
    static const QRegularExpression date_only(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    QRegularExpressionMatch match = with_time.match(stamp);
    const bool has_time = match.hasMatch();
    if (!has_time)
        match = date_only.match(stamp);
    if (!match.hasMatch())
        return stamp.left(10);
    const int month = match.captured(2).toInt();
    // Two digits can read up to 99; this keeps the index inside the thirteen names.
    if (month > 12)
        return stamp.left(10);
    QString text = QStringLiteral("%1-%2-%3").arg(QLatin1String(kMonths[month]), match.captured(3), match.captured(1));
    if (has_time) {
        const int hour = match.captured(4).toInt();
        // Noon and midnight leave the remainder 0 and must read 12: hour 0 gives 12 AM, 12 gives
        // 12 PM, 21 gives 9 PM.
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        text += QStringLiteral("  (%1:%2 %3)")
                    .arg(hour12, 2, 10, QLatin1Char('0'))
                    .arg(match.captured(5))
                    .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    return text;
}


// When a claim was created, for its place in the list (it does not move when the claim changes).
std::string created_stamp(const Json& claim)
{
    std::string stamp = text_member(claim, "createdAt");
    // Some records spell the key created_at; without this they would sort among the claims that
    // have no stamp.
    return stamp.empty() ? text_member(claim, "created_at") : stamp;
}

} // namespace

ClaimsTable::ClaimsTable(const Json& claims, const QStringList& active_ids, QWidget* parent) : QTableWidget(parent)
{
    // Templates first, then in the order the claims were created (claims without a stamp first,
    // in their stored order). ISO stamps compare chronologically as text.
    std::vector<std::size_t> order(claims.size());
    // The sort keys are read once per claim here, so the comparison below does not search the JSON
    // each time it is called.
    std::vector<std::string> stamps(claims.size());
    std::vector<bool> templates(claims.size());
    for (std::size_t i = 0; i < claims.size(); ++i) {
        order[i] = i;
        stamps[i] = created_stamp(claims[i]);
        templates[i] = is_template_claim(claims[i]);
    }
    // Sorts indexes because the claims array is const. Being stable, it leaves claims with equal
    // stamps in stored order. With claim 0 stamped "2026-03-02", claim 1 unstamped and claim 2 a
    // template, the order becomes 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (templates[a] != templates[b])
            return static_cast<bool>(templates[a]);
        return stamps[a] < stamps[b]; // claims of old files without a stamp come first
    });

    const auto& columns = ClaimColumns::all();
    setObjectName(QStringLiteral("claimsTable"));
    setFont(segoe(9));
    setStyleSheet(Styles::claims_table());
    setColumnCount(kFixedColumns + static_cast<int>(columns.size()));
    setRowCount(static_cast<int>(claims.size()));

    // These nine labels must stand in the order of the kCol constants, since the widths, tool tips
    // and cells address the columns by those numbers; the form's columns follow from kFixedColumns
    // on.
    QStringList headers{QStringLiteral("Last Modified"), QString(),           QString(),
                        QStringLiteral("#"),             QStringLiteral("Claim"), QStringLiteral("Status"),
                        QStringLiteral("Service"),       QStringLiteral("Charge"), QStringLiteral("Marks")};
    for (const auto& column : columns)
        headers << ClaimColumns::header_text(QString::fromUtf8(column.label));
    setHorizontalHeaderLabels(headers);
    horizontalHeaderItem(kColFirstService)->setToolTip(QStringLiteral("First date of service (24A, line 1)"));
    horizontalHeaderItem(kColCharge)->setToolTip(QStringLiteral("Total charge (Box 28)"));
    horizontalHeaderItem(kColMarks)->setToolTip(QStringLiteral("P: printed onto a form; S: sent in an 837P file"));

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several claims can be chosen (Ctrl or Shift and a click) for printing them together.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);

    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultSectionSize(100);
    header->setMinimumHeight(20);
    header->setStretchLastSection(false);
    header->setTextElideMode(Qt::ElideNone);

    // Measured from a sample in the form that format_last_modified returns; the two must change
    // together, because this column is fixed and the user cannot widen it.
    const int last_modified_width =
        QFontMetrics(segoe(9)).horizontalAdvance(QStringLiteral("MAR-22-2026  (09:02 PM)")) + 14;
    header->resizeSection(kColLastModified, last_modified_width);
    header->setSectionResizeMode(kColLastModified, QHeaderView::Fixed);
    header->resizeSection(kColDelete, 55);
    header->resizeSection(kColBadge, 72);
    const QFontMetrics header_metrics(segoe(10, true));
    const QFontMetrics cell_metrics(segoe(9));
    // Room for the sort arrow beside the "#", which it would otherwise cover.
    header->resizeSection(kColNumber, header_metrics.horizontalAdvance(QStringLiteral("#")) + 14 + kSortArrowRoom);
    // The column fits the wider of its header and its longest name, plus 14, up to the limit: a
    // longest name of 300 pixels would need 314 and gets 260.
    int name_width = header_metrics.horizontalAdvance(headers.at(kColClaimName));
    for (const Json& claim : claims)
        name_width = std::max(name_width, cell_metrics.horizontalAdvance(qs(text_member(claim, "name"))));
    header->resizeSection(kColClaimName, std::min(name_width + 14, kMaxClaimNameWidth));
    header->resizeSection(kColStatus, cell_metrics.horizontalAdvance(QStringLiteral("In Process")) + 18 + kSortArrowRoom);
    header->resizeSection(kColFirstService, cell_metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 18 + kSortArrowRoom);
    header->resizeSection(kColCharge, cell_metrics.horizontalAdvance(QStringLiteral("$00,000.00")) + 18 + kSortArrowRoom);
    header->resizeSection(kColMarks, header_metrics.horizontalAdvance(QStringLiteral("Marks")) + 14 + kSortArrowRoom);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        header->resizeSection(kFixedColumns + c, header_metrics.horizontalAdvance(headers.at(kFixedColumns + c)) + 14);

    // Rows are filled while sorting is still off; with it on, setting an item in the sorted column
    // could move the row halfway through fill_row.
    for (std::size_t r = 0; r < order.size(); ++r) {
        const Json& claim = claims[order[r]];
        const QString id = qs(text_member(claim, "id"));
        // The id must not be empty, because active_ids may hold empty strings when no claim is
        // open; a claim without an id would then be drawn as active.
        fill_row(static_cast<int>(r), static_cast<int>(r) + 1, claim, !id.isEmpty() && active_ids.contains(id));
    }

    // Sorting starts only when the user clicks a header: no indicator, so enabling it keeps
    // the built order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);

    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        QTableWidgetItem* number = item(row, kColNumber);
        if (!number)
            return;
        const QString claim_id = number->data(kRecordIdRole).toString();
        // Emitted from the event loop: the receiver may refresh, which destroys this table.
        QTimer::singleShot(0, this, [this, claim_id] { emit claim_opened(claim_id); });
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ClaimsTable::remember_choice);
}

// Rebuilds the remembered order after each change of selection, since the selection model does not
// say which row was clicked first. With B, A remembered and rows A, B, C now selected, the result
// is B, A, C; deselecting B then leaves A, C.
void ClaimsTable::remember_choice()
{
    QStringList selected;
    for (const QModelIndex& index : selectionModel()->selectedRows(kColNumber))
        selected << index.data(kRecordIdRole).toString();
    // Keep the claims still chosen in the order they were chosen, newly chosen ones after them.
    QStringList kept;
    for (const QString& id : m_chosen)
        if (selected.contains(id))
            kept << id;
    for (const QString& id : selected)
        if (!kept.contains(id))
            kept << id;
    m_chosen = kept;
}

QStringList ClaimsTable::chosen_claim_ids() const
{
    return m_chosen;
}

// Searches by id at each call, because a sort by the user moves rows and a remembered row number
// would go stale.
int ClaimsTable::row_of(const QString& claim_id) const
{
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem* number = item(r, kColNumber);
        if (number && number->data(kRecordIdRole).toString() == claim_id)
            return r;
    }
    return -1;
}

// Makes every cell of one row. Number is the claim's place in the built order, shown in the "#"
// column, so sorting by that column brings the order back. Active rows get the pink background in
// the cells that pass through paint.
void ClaimsTable::fill_row(int row, int number, const Json& claim, bool active)
{
    const QString record_id = qs(text_member(claim, "id"));
    // Active wins over empty: an empty cell in an active row gets the pink background and black
    // text, not the grey.
    auto paint = [active](QTableWidgetItem* item, bool empty) {
        if (active) {
            item->setBackground(kActiveBackground);
            item->setForeground(Qt::black);
        } else if (empty) {
            item->setForeground(kEmptyCellText);
        }
    };
    // The table takes ownership of the item in setItem; the pointer is returned only so the caller
    // can add alignment, data or a tool tip.
    auto put = [this, row, &paint](int column, const QString& text, std::optional<QString> sort_value,
                                   bool grey_when_empty = true) {
        auto* cell = new NumericTableWidgetItem(text, std::move(sort_value));
        paint(cell, grey_when_empty && text.isEmpty());
        setItem(row, column, cell);
        return cell;
    };

    // "Last Modified" shows the month-name form but sorts by the stamp itself, chronologically.
    const QString stamp = qs(claim_time_stamp(claim));
    put(kColLastModified, format_last_modified(stamp), stamp, false);

    auto* trash = new QPushButton(QStringLiteral("🗑"));
    trash->setToolTip(QStringLiteral("Delete this claim"));
    trash->setStyleSheet(Styles::claim_trash_button());
    const QString record_name = qs(text_member(claim, "name"));
    // Queued, because the receiver may rebuild the list and delete this table with the button,
    // which must not happen while the button is still handling its click.
    connect(trash, &QPushButton::clicked, this, [this, record_id, record_name] { emit delete_requested(record_id, record_name); },
            Qt::QueuedConnection);
    setCellWidget(row, kColDelete, trash);

    if (is_template_claim(claim)) {
        auto* holder = new QWidget;
        auto* holder_layout = new QHBoxLayout(holder);
        holder_layout->setContentsMargins(0, 0, 0, 0);
        auto* badge = new QLabel(QStringLiteral("TEMPLATE"));
        badge->setObjectName(QStringLiteral("templateBadge"));
        badge->setToolTip(QStringLiteral("This record is a Template"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(Styles::template_badge());
        holder_layout->addWidget(badge, 0, Qt::AlignCenter);
        setCellWidget(row, kColBadge, holder);
        // The item under the badge exists for sorting: templates get "0" and other claims "1", so
        // an ascending sort puts templates first.
        setItem(row, kColBadge, new NumericTableWidgetItem(QString(), QStringLiteral("0")));
    } else {
        auto* blank = new NumericTableWidgetItem(QString(), QStringLiteral("1"));
        paint(blank, false);
        setItem(row, kColBadge, blank);
    }

    QTableWidgetItem* running = put(kColNumber, QString::number(number), QString::number(number), false);
    // The id lives on this cell alone; anything that looks up a row's claim must read the number
    // column.
    running->setData(kRecordIdRole, record_id);
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
    // default handler would throw and stop the table from being built.
    running->setData(kRecordPayloadRole, QString::fromStdString(claim.dump(-1, ' ', false, Json::error_handler_t::replace)));
    put(kColClaimName, record_name, std::nullopt, false);

    const ClaimRowSummary summary = ClaimRowSummary::of(claim);
    put(kColStatus, summary.status, std::nullopt);
    // Dates sort by their value, not as text: YYYYMMDD.
    const QString service_key = summary.first_service.size() == 10
        ? summary.first_service.mid(6, 4) + summary.first_service.left(2) + summary.first_service.mid(3, 2)
        : QString();
    put(kColFirstService, summary.first_service, service_key.isEmpty() ? std::nullopt : std::optional<QString>(service_key));
    std::optional<QString> charge_value;
    if (auto value = NumericTableWidgetItem::number_in(summary.charge))
        charge_value = QString::number(*value, 'g', 17);
    put(kColCharge, summary.charge, charge_value)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QTableWidgetItem* marks = put(kColMarks, summary.marks(), std::nullopt);
    QStringList tip;
    if (summary.printed)
        tip << QStringLiteral("Printed %1").arg(summary.printed_at);
    if (summary.sent)
        tip << QStringLiteral("Sent in an 837P file");
    marks->setToolTip(tip.join(QLatin1Char('\n')));

    // Built once per claim and asked for each form column in turn.
    const ClaimCellLookup lookup(claim);
    const auto& columns = ClaimColumns::all();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const QString text = qs(lookup.value(columns[c]));
        std::optional<QString> sort_value;
        // Only text in which a number is found gets a numeric sort value; other text is passed
        // without one.
        if (!text.isEmpty())
            if (auto value = NumericTableWidgetItem::number_in(text))
                sort_value = QString::number(*value, 'g', 17);
        put(kFixedColumns + c, text, sort_value);
    }
}

// Adds the header, the rows, the horizontal scroll bar and 4 pixels of slack; three rows of 26
// give 78 for the rows. The vertical bar is switched off, so a height too small would hide rows.
// Room for the horizontal bar is kept even when it is not showing.
void ClaimsTable::fit_height()
{
    // Polishing applies the style sheets first; the size hints read below would otherwise be those
    // of the unstyled widgets.
    ensurePolished();
    horizontalScrollBar()->ensurePolished();
    const int header_height = horizontalHeader()->sizeHint().height();
    int rows_height = 0;
    for (int r = 0; r < rowCount(); ++r)
        rows_height += rowHeight(r);
    const int bar_height = horizontalScrollBar()->sizeHint().height();
    setFixedHeight(header_height + rows_height + bar_height + 4);
}
