#pragma once

#include <QColor>

#include <Qt>

#include <vector>

// How a report table is drawn: the header rows, the body rows, per-column alignment, padding,
// grid and frame. Sizes in points. A header row is repeated at the top of every page.
struct TableLook {
    int header_rows = 1;
    QColor header_background = QColor(0x6B, 0x00, 0x00);
    QColor header_text = Qt::white;
    bool header_bold = true;
    double header_size = 10;
    double body_size = 10;
    // Per column; columns past the end are left-aligned.
    std::vector<Qt::Alignment> alignments;
    // Header rows align as the body unless this is set.
    bool header_centred = false;
    // Body rows take these backgrounds in turn (none when empty).
    std::vector<QColor> row_backgrounds = {Qt::white, QColor(0xF5, 0xF4, 0xEF)};
    double padding_top = 6;
    double padding_bottom = 6;
    // A header row may pad differently (negative: as the body).
    double header_padding = -1;
    double padding_left = 6;
    double padding_right = 6;
    bool top_aligned = false;
    double grid_width = 0.5;
    QColor grid_color = QColor(0xCC, 0xCC, 0xCC);
    double frame_width = 0; // outer frame, drawn over the grid when > 0
    QColor frame_color = QColor(0x6B, 0x00, 0x00);
};
