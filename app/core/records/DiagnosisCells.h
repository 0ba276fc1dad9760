#pragma once

#include <optional>
#include <string>
#include <utility>

// Box 21 of the form holds each diagnosis code in two cells of a row, split at the point: the
// left cell the category ("E11"), the right cell what follows the point ("9"). Readers join
// them again ("E11.9").
class DiagnosisCells final {
public:
    struct Split {
        std::string left;
        std::string right;
    };

    // "E11.9" -> {"E11", "9"}; "E11." -> {"E11", ""}. Absent when the text holds no point
    // after a non-empty category (a bare "E11" or a right-cell ".9" stays as it is).
    static std::optional<Split> split(const std::string& code);

    // The two cells of the Box 21 row a cell belongs to, in the cell's own id scheme (form id
    // or catalogue id). Absent for an id that is no Box 21 cell.
    struct Row {
        std::string left;
        std::string right;
    };
    static std::optional<Row> row_of(const std::string& cell_id);
};
