/*
 * Lets the user choose a colour from swatches, by typing, or through a further picker. All three
 * routes meet in two pieces of state, m_selected and the custom field: select writes both, while
 * typing changes the field alone. The caller runs the dialog and reads get_color after it was
 * accepted; nothing is emitted while the user chooses.
 */
#include "widgets/setup/ColorPickerDialog.h"

#include "widgets/common/UserDialogs.h"
#include "widgets/setup/ColorButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Turns a position in the flat theme list into a grid cell: entry 23 goes to row 23 / 10 = 2,
// column 23 % 10 = 3. The list must be laid out in rows of this length.
constexpr int kThemeColumns = 10;

QLabel* bold_label(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

const QStringList& ColorPickerDialog::theme_colors()
{
    static const QStringList colours = {
        "#FFFFFF", "#000000", "#E7E6E6", "#44546A", "#4472C4", "#ED7D31", "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47",
        "#F2F2F2", "#808080", "#D0CECE", "#D6DCE5", "#D9E2F3", "#FCE4D6", "#EDEDED", "#FFF2CC", "#DEEAF6", "#E2EFDA",
        "#D9D9D9", "#595959", "#AEAAAA", "#ADB9CA", "#B4C6E7", "#F8CBAD", "#DBDBDB", "#FFE699", "#BDD7EE", "#C5E0B4",
        "#BFBFBF", "#404040", "#757171", "#8497B0", "#8FAADC", "#F4B183", "#C0C0C0", "#FFD966", "#9DC3E6", "#A9D18E",
        "#A6A6A6", "#262626", "#3A3838", "#323F4F", "#2F5496", "#C65911", "#7B7B7B", "#BF9000", "#2E75B6", "#548235",
        "#808080", "#0D0D0D", "#171616", "#222A35", "#1F3864", "#833C0C", "#525252", "#806000", "#1E4E79", "#375623",
    };
    return colours;
}

const QStringList& ColorPickerDialog::standard_colors()
{
    static const QStringList colours = {"#C00000", "#FF0000", "#FFC000", "#FFFF00", "#92D050",
                                        "#00B050", "#00B0F0", "#0070C0", "#002060", "#7030A0"};
    return colours;
}

ColorPickerDialog::ColorPickerDialog(const QString& current, QWidget* parent) : QDialog(parent), m_selected(current)
{
    setWindowTitle(QStringLiteral("Select Color"));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(bold_label(QStringLiteral("Theme Colors")));
    auto* theme = new QGridLayout;
    theme->setSpacing(2);
    for (int i = 0; i < theme_colors().size(); ++i) {
        // Made without a parent; the dialog takes ownership when the finished grid is added to its
        // layout.
        auto* swatch = new ColorButton(theme_colors().at(i));
        connect(swatch, &ColorButton::clicked_color, this, &ColorPickerDialog::select);
        theme->addWidget(swatch, i / kThemeColumns, i % kThemeColumns);
    }
    layout->addLayout(theme);

    layout->addWidget(bold_label(QStringLiteral("Standard Colors")));
    auto* standard = new QHBoxLayout;
    standard->setSpacing(2);
    for (const QString& colour : standard_colors()) {
        auto* swatch = new ColorButton(colour);
        connect(swatch, &ColorButton::clicked_color, this, &ColorPickerDialog::select);
        standard->addWidget(swatch);
    }
    standard->addStretch();
    layout->addLayout(standard);

    auto* custom_row = new QHBoxLayout;
    custom_row->addWidget(new QLabel(QStringLiteral("Custom:")));
    // Starting with the current colour means that OK without any change gives back the colour the
    // dialog was opened with.
    m_custom = new QLineEdit(current);
    m_custom->setMaximumWidth(80);
    custom_row->addWidget(m_custom);
    auto* pick_button = new QPushButton(QStringLiteral("Pick..."));
    connect(pick_button, &QPushButton::clicked, this, &ColorPickerDialog::pick);
    custom_row->addWidget(pick_button);
    custom_row->addStretch();
    layout->addLayout(custom_row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

// The text is returned just as typed. After a click on "#FF0000", clearing the field still answers
// "#FF0000", because typing never touches m_selected.
QString ColorPickerDialog::get_color() const
{
    const QString custom = m_custom->text();
    return custom.isEmpty() ? m_selected : custom;
}

void ColorPickerDialog::select(const QString& colour)
{
    m_selected = colour;
    // The field outranks m_selected in get_color, so old text left here would hide the new choice.
    m_custom->setText(colour);
}

void ColorPickerDialog::pick()
{
    // The picker is given the colour selected last, not text typed since. An empty result leaves
    // both the selection and the field as they were.
    const std::optional<QString> picked =
        UserDialogs::instance().pick_color(this, QStringLiteral("Select Color"), m_selected);
    if (picked)
        select(*picked);
}
