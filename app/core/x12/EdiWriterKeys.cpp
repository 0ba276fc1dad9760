/*
 * Builds the two-way table between the writer's box keys and their slot numbers. Slots run in
 * three blocks: the fixed keys, then the keys of each service line, then those of each diagnosis.
 * The table is made on first use and not changed afterwards, and both lookups read it.
 */
#include "x12/EdiWriterKeys.h"

#include <unordered_map>
#include <vector>

using namespace edi_slots;

namespace {

struct LinePattern {
    const char* prefix;
    const char* suffix;
};

constexpr LinePattern kLinePatterns[LINE_KEY_COUNT] = {
    {"box24d_cpt_", ""},          {"box_24d_cpt_", ""},         {"box24d_modifier_", ""},
    {"box_24d_modifier_", ""},    {"box24d_", "_modifier_b"},   {"box24d_", "_modifier_c"},
    {"box24d_", "_modifier_d"},   {"box24f_charges_", ""},      {"box_24f_charges_", ""},
    {"box24g_units_", ""},        {"box_24g_units_", ""},       {"box24b_pos_", ""},
    {"box_24b_pos_", ""},         {"box24e_diag_pointer_", ""}, {"box_24e_pointer_", ""},
    {"box24a_dos_from_", ""},     {"box_24a_dos_from_", "_mm"}, {"box_24a_dos_from_", "_dd"},
    {"box_24a_dos_from_", "_yy"}, {"box24a_dos_to_", ""},       {"box24j_rendering_npi_", ""},
    {"box_24j_npi_", ""},         {"box24_supplemental_", ""},
};

// The key names by slot and the slot of every name, built once.
struct KeyTable {
    std::vector<std::string> names;
    std::unordered_map<std::string_view, int> slots; // views into `names`

    KeyTable()
    {
        // Sized once, before any view is taken: a later resize or change of a name could leave the
        // views in slots dangling.
        names.resize(EdiWriterKeys::kSlotCount);
        const char* fixed[] = {
#define EDI_NAME(name) #name,
            EDI_FIXED_KEYS(EDI_NAME)
#undef EDI_NAME
        };
        for (int i = 0; i < FIXED_KEY_COUNT; ++i)
            names[size_t(i)] = fixed[i];
        for (int line = 1; line <= EdiWriterKeys::kLines; ++line)
            for (int k = 0; k < LINE_KEY_COUNT; ++k)
                names[size_t(EdiWriterKeys::line_slot(line, LineKey(k)))] =
                    std::string(kLinePatterns[k].prefix) + std::to_string(line) + kLinePatterns[k].suffix;
        for (int i = 1; i <= EdiWriterKeys::kDiagnoses; ++i) {
            // Position 1 gives 'a' and position 12 gives 'l'; the other two names carry the number
            // itself.
            const char letter = char('a' + i - 1);
            names[size_t(EdiWriterKeys::diagnosis_slot(i, D_icd))] = std::string("box21_") + letter + "_icd";
            names[size_t(EdiWriterKeys::diagnosis_slot(i, D_diagnosis))] = "box21_diagnosis_" + std::to_string(i);
            names[size_t(EdiWriterKeys::diagnosis_slot(i, D_diagnosis_))] = "box_21_diagnosis_" + std::to_string(i);
        }
        slots.reserve(names.size());
        for (int slot = 0; slot < EdiWriterKeys::kSlotCount; ++slot)
            slots.emplace(names[size_t(slot)], slot);
    }
};

const KeyTable& key_table()
{
    // C++ initialises a local static once even when several threads arrive together.
    static const KeyTable table;
    return table;
}

} // namespace

int EdiWriterKeys::slot(std::string_view key)
{
    // The cheap prefix test spares other keys the hash lookup.
    if (!may_be_key(key))
        return -1;
    const auto& slots = key_table().slots;
    const auto found = slots.find(key);
    return found == slots.end() ? -1 : found->second;
}

const std::string& EdiWriterKeys::name(int slot)
{
    // at() throws std::out_of_range for a bad slot, including the -1 that slot() returns for an
    // unknown key.
    return key_table().names.at(size_t(slot));
}
