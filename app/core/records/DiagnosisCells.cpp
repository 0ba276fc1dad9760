/*
 * Splits a diagnosis code for the two cells of its row, and finds the row a cell belongs to. The
 * split is left to BoxCells, and the row comes from the bindings in BoxFieldTable.
 */
#include "records/DiagnosisCells.h"

#include "claim/BoxCells.h"
#include "form/BoxFieldTable.h"

std::optional<DiagnosisCells::Split> DiagnosisCells::split(const std::string& code)
{
    const auto split = BoxCells::diagnosis(code);
    if (!split)
        return std::nullopt;
    return Split{split->first, split->second};
}

std::optional<DiagnosisCells::Row> DiagnosisCells::row_of(const std::string& cell_id)
{
    // The readers' row keys bind each row to its left and right cell.
    for (const char* row_key : {"_21_dx_a", "_21_dx_b", "_21_dx_c", "_21_dx_d"}) {
        const BoxBinding* binding = BoxFieldTable::binding(row_key);
        // A row counts only if it is bound to exactly two cells, since both are read below.
        if (!binding || binding->kind != BoxValue::Diagnosis || binding->cells.size() != 2)
            continue;
        const BoxCell* left = binding->cells[0];
        const BoxCell* right = binding->cells[1];
        if (cell_id == left->form_id || cell_id == right->form_id)
            return Row{left->form_id, right->form_id};
        // The answer keeps the id scheme of the question. The empty check stops an empty cell_id
        // from matching a row without catalogue ids.
        if (!left->catalogue_id.empty() && (cell_id == left->catalogue_id || cell_id == right->catalogue_id))
            return Row{left->catalogue_id, right->catalogue_id};
    }
    return std::nullopt;
}
