#pragma once

#include <string>
#include <string_view>
#include <vector>

// How a reader key's value is made from the cells of its box.
enum class BoxValue {
    Text,         // the cell's text as stored
    Money,        // dollars cell and cents cell -> "150.00"
    Date,         // a date as typed or spaced by the calendar -> MM/DD/YYYY, read by common/DateReader
    BirthDate,    // as Date, read as a birth date (a two-digit year never lies after this year)
    DateMonth,    // the MM, DD or YY part of a date
    DateDay,
    DateYear2,
    PersonLast,   // "Last, First MI" -> its parts
    PersonFirst,
    PersonMiddle,
    ProviderLast, // a provider's name without title and credentials -> its parts
    ProviderFirst,
    Choice,       // the code of the first ticked check box among the cells
    Diagnosis,    // Box 21 row: left and right cell -> "E11.9"
    AddressCity,  // "CITY, ST 12345" or "CITY ST 12345-6789" -> its parts
    AddressState,
    AddressZip,
    Phone,        // area code and number -> "(555) 123-4567"
};

// One box field of the form: its widget's form id and, when the fixed catalogue has it, the
// catalogue id the form writes instead when it works from the catalogue.
struct BoxCell {
    std::string form_id;
    std::string catalogue_id;
    size_t index = 0; // position in BoxFieldTable::cells()
};

// What a reader key means: a value of the given kind made from these cells.
struct BoxBinding {
    BoxValue kind = BoxValue::Text;
    std::vector<const BoxCell*> cells;
    std::vector<std::string> codes; // Choice only: the code of each cell
    // The key is itself the id of one of the cells (a catalogue id that readers also use as
    // the box's name, such as "_21_dx_a"): the value is always composed from the cells.
    bool key_is_cell = false;
    // When the key is a form id or catalogue id: its slot (see BoxFieldTable::slot), else -1.
    int own_slot = -1;
};

// Every box field of the form once, and every reader key (scrubber, 837P export and writer,
// receivables, reports, assistant; catalogue ids; form ids) bound to the box it means.
class BoxFieldTable final {
public:
    static const std::vector<BoxCell>& cells();
    // By form id or catalogue id; nullptr when neither.
    static const BoxCell* cell(std::string_view id);
    // Readers keep one value per cell and scheme: slot 2 * index for the form id,
    // 2 * index + 1 for the catalogue id; -1 when the id is neither.
    static int slot(std::string_view id);
    static size_t slot_count();
    // nullptr when the key means no box of the form.
    static const BoxBinding* binding(std::string_view key);
    // Every bound key, in table order.
    static const std::vector<std::string>& keys();
    // The keys that hold this one cell's own text: its form id, its catalogue id, then the
    // table's other keys for it, in table order.
    static std::vector<std::string> keys_of(const BoxCell& cell);
    // Keys the table binds twice; empty for a sound table.
    static const std::vector<std::string>& conflicts();
};
