#pragma once

#include <cstddef>

// One row of a compiled-in code table: a code and its published title. The tables are made by
// tools/make_code_tables from tools/code_tables/*.tsv, in the order of those files.
struct CodeTableRow {
    const char* code;
    const char* description;
};

extern const CodeTableRow ICD10_CODES_DATA[];
extern const std::size_t ICD10_CODES_COUNT;
extern const CodeTableRow HCPCS_CODES_DATA[];
extern const std::size_t HCPCS_CODES_COUNT;
// The procedure modifiers with their long and short descriptors, in the modifier table's order.
extern const CodeTableRow MODIFIER_DESCRIPTORS[];
extern const std::size_t MODIFIER_DESCRIPTORS_COUNT;
extern const CodeTableRow MODIFIER_SHORT_DESCRIPTORS[];
extern const std::size_t MODIFIER_SHORT_DESCRIPTORS_COUNT;
