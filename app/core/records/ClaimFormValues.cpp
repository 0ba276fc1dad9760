/*
 * Translates between the keys a claim stores and the ids of the form's inputs. For showing, a
 * Decomposer reads every stored key, offers text to the cells that key is bound to, and keeps the
 * best-ranked offer per cell; each input then takes its own stored value or that offer. For
 * saving, the form's values are laid over the stored data, and stored keys are dropped once the
 * form covers all their cells. Both directions identify a cell by its index in BoxFieldTable,
 * which lets different keys for one box meet.
 */
#include "records/ClaimFormValues.h"

#include "claim/BoxCells.h"
#include "common/Text.h"
#include "form/BoxFieldTable.h"
#include "form/CalendarDate.h"

#include <QRegularExpression>
#include <QString>

#include <map>
#include <set>

namespace {

// How sure a value is to mean the cell: its own id (in either scheme), a key bound to that
// cell alone, or a part of a value composed from several cells.
enum Rank { kOwnId = 0, kCellKey = 1, kComposed = 2 };

struct Candidate {
    // Starts one past the weakest rank, so the first offer of any rank is accepted.
    int rank = kComposed + 1;
    std::string text;
};

// Parts that several keys contribute to one cell: a name, a city line, a date.
struct Parts {
    std::string first_part;  // last name, city, month
    std::string second_part; // first name, state, day
    std::string third_part;  // middle initial, ZIP, year
};

// Brings any JSON value to text: true becomes the tick "X", false and null become empty and so
// offer nothing, and a number is written as JSON writes it.
std::string text_of(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "X" : "";
    if (value.is_null())
        return std::string();
    return value.dump();
}

bool is_blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Unlike text_of(), false is not blank here, so an input whose own value is false keeps it.
bool is_blank_value(const Json& value)
{
    return value.is_null() || (value.is_string() && is_blank(value.get<std::string>()));
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ss(const QString& text)
{
    return text.toStdString();
}

// Collects the best text for each cell. Call take() for every key first, then compose_parts()
// once, and only then best(); before that, names, address lines and dates kept in parts are not
// yet among the candidates.
class Decomposer {
public:
    void offer(const BoxCell* cell, int rank, const std::string& text)
    {
        // Blank text must not create an entry, or best() would return an empty candidate instead
        // of null.
        if (is_blank(text))
            return;
        Candidate& best = m_best[cell->index];
        // Strictly lower, so among equal ranks the first offer in the data's order stays.
        if (rank < best.rank)
            best = Candidate{rank, text};
    }

    void take(const std::string& key, const std::string& value)
    {
        const BoxBinding* binding = BoxFieldTable::binding(key);
        if (!binding || binding->cells.empty() || is_blank(value))
            return;
        const std::string text = text::trimmed(value);
        const auto& cells = binding->cells;
        // A key that is itself the id of the target cell outranks a key that is merely bound to
        // it.
        auto rank_for = [&key](const BoxCell* cell, int otherwise) {
            return BoxFieldTable::cell(key) == cell ? kOwnId : otherwise;
        };
        switch (binding->kind) {
        case BoxValue::Text:
            // Plain text is offered untrimmed, unlike the other kinds, so its surrounding blanks
            // reach the form.
            offer(cells[0], rank_for(cells[0], kCellKey), value);
            break;
        case BoxValue::Money:
            take_money(cells, text);
            break;
        case BoxValue::Date:
        case BoxValue::BirthDate:
            offer(cells[0], rank_for(cells[0], kCellKey), service_date_layout(cells[0], text));
            break;
        case BoxValue::DateMonth:
        case BoxValue::PersonLast:
        case BoxValue::ProviderLast:
        case BoxValue::AddressCity:
            // Parts wait in m_parts, because their sibling keys may come later in the data.
            part(cells[0], binding->kind, &Parts::first_part, text);
            break;
        case BoxValue::DateDay:
        case BoxValue::PersonFirst:
        case BoxValue::ProviderFirst:
        case BoxValue::AddressState:
            part(cells[0], binding->kind, &Parts::second_part, text);
            break;
        case BoxValue::DateYear2:
        case BoxValue::PersonMiddle:
        case BoxValue::AddressZip:
            part(cells[0], binding->kind, &Parts::third_part, text);
            break;
        case BoxValue::Choice:
            // codes[i] belongs to cells[i]: with codes "M" and "F", the text "f" puts an "X" in
            // the second cell. A text matching no code ticks nothing.
            for (size_t i = 0; i < cells.size() && i < binding->codes.size(); ++i)
                if (QString::compare(qs(binding->codes[i]), qs(text), Qt::CaseInsensitive) == 0)
                    offer(cells[i], kComposed, "X");
            break;
        case BoxValue::Diagnosis:
            if (cells.size() < 2)
                break;
            // "E11.9" offers "E11" to the left cell and "9" to the right. For "E11." the right
            // half is empty, and offer() ignores it.
            if (const auto split = BoxCells::diagnosis(text)) {
                offer(cells[0], rank_for(cells[0], kComposed), split->first);
                offer(cells[1], kComposed, split->second);
            } else {
                // A code that does not split goes whole into the left cell.
                offer(cells[0], rank_for(cells[0], kComposed), text);
            }
            break;
        case BoxValue::Phone:
            take_phone(cells, text);
            break;
        }
    }

    // Names, lines and dates made of parts become the cell's text once every key was seen.
    void compose_parts()
    {
        for (const auto& [index, parts] : m_parts) {
            const BoxCell* cell = &BoxFieldTable::cells()[index];
            // Offered last and at the weakest rank, so a composed text only fills a cell that has
            // no candidate yet.
            offer(cell, kComposed, composed(m_kinds[index], cell, parts));
        }
    }

    const Candidate* best(const BoxCell* cell) const
    {
        const auto it = m_best.find(cell->index);
        return it == m_best.end() ? nullptr : &it->second;
    }

private:
    // Stores one part through the member pointer; a later key for the same slot overwrites it. The
    // last kind seen is enough to compose from, since composed() handles the month, day and year
    // kinds in one branch, the address kinds in another and names in the default.
    void part(const BoxCell* cell, BoxValue kind, std::string Parts::*slot, const std::string& text)
    {
        m_parts[cell->index].*slot = text;
        m_kinds[cell->index] = kind;
    }

    static std::string service_date_layout(const BoxCell* cell, const std::string& text)
    {
        // Only service date cells get the spaced layout; other dates, and text that is no valid
        // date, pass through unchanged.
        if (!CalendarDate::is_service_date(qs(cell->form_id)))
            return text;
        const QDate date = CalendarDate::from_typed(qs(text));
        return date.isValid() ? ss(CalendarDate::spaced(qs(cell->form_id), date)) : text;
    }

    void take_money(const std::vector<const BoxCell*>& cells, const std::string& text)
    {
        // Dollars and cents need a cell each; a binding with fewer offers nothing.
        if (cells.size() < 2)
            return;
        const auto amount = BoxCells::amount(text);
        if (!amount) {
            offer(cells[0], kComposed, text); // not an amount: shown as it is
            return;
        }
        offer(cells[0], kComposed, amount->first);
        offer(cells[1], kComposed, amount->second);
    }

    void take_phone(const std::vector<const BoxCell*>& cells, const std::string& text)
    {
        if (cells.size() < 2)
            return;
        const BoxCells::Pair phone = BoxCells::phone(text);
        offer(cells[0], kComposed, phone.first);
        offer(cells[1], kComposed, phone.second);
    }

    static std::string composed(BoxValue kind, const BoxCell* cell, const Parts& parts)
    {
        switch (kind) {
        case BoxValue::DateMonth:
        case BoxValue::DateDay:
        case BoxValue::DateYear2: {
            // Month "3", day "1" and year "26" are read as "3/1/26". If the parts make no valid
            // date the result is empty, and offer() leaves the cell alone.
            const QDate date = CalendarDate::from_typed(
                qs(parts.first_part + "/" + parts.second_part + "/" + parts.third_part));
            return date.isValid() ? ss(CalendarDate::spaced(qs(cell->form_id), date)) : std::string();
        }
        case BoxValue::AddressCity:
        case BoxValue::AddressState:
        case BoxValue::AddressZip: {
            // "Austin", "TX" and "78701" give "Austin, TX 78701". Separators appear only between
            // parts that exist: without the state it is "Austin, 78701", without the city "TX
            // 78701".
            std::string line = parts.first_part;
            std::string state_zip = parts.second_part;
            if (!parts.third_part.empty())
                state_zip += (state_zip.empty() ? "" : " ") + parts.third_part;
            if (!state_zip.empty())
                line += (line.empty() ? "" : ", ") + state_zip;
            return line;
        }
        default: { // "Last, First MI"
            // "Doe", "Jane" and "Q" give "Doe, Jane Q"; without a last name there is no leading
            // comma, just "Jane Q".
            std::string name = parts.first_part;
            std::string given = parts.second_part;
            if (!parts.third_part.empty())
                given += (given.empty() ? "" : " ") + parts.third_part;
            if (!given.empty())
                name += (name.empty() ? "" : ", ") + given;
            return name;
        }
        }
    }

    std::map<size_t, Candidate> m_best;
    std::map<size_t, Parts> m_parts;
    std::map<size_t, BoxValue> m_kinds;
};

} // namespace

Json ClaimFormValues::values_for_inputs(const Json& data, const std::vector<std::string>& input_ids)
{
    Json values = Json::object();
    if (!data.is_object())
        return values;
    Decomposer decomposer;
    // The whole claim is read before any input is answered, since a better-ranked key may come
    // last.
    for (auto it = data.begin(); it != data.end(); ++it)
        decomposer.take(it.key(), text_of(it.value()));
    decomposer.compose_parts();

    for (const std::string& id : input_ids) {
        const auto own = data.find(id);
        // The input's own value is copied as JSON, so a number stays a number. A blank one does
        // not win here: text found under another key of the cell comes first, and the blank is
        // used only when there is none.
        if (own != data.end() && !is_blank_value(*own)) {
            values[id] = *own;
            continue;
        }
        const BoxCell* cell = BoxFieldTable::cell(id);
        const Candidate* found = cell ? decomposer.best(cell) : nullptr;
        if (found)
            values[id] = found->text;
        else if (own != data.end())
            values[id] = *own;
    }
    return values;
}

Json ClaimFormValues::merged_for_save(const Json& stored_data, const Json& form_data)
{
    Json merged = form_data.is_object() ? form_data : Json::object();
    if (!stored_data.is_object())
        return merged;
    // Holds the cells the form has a key for, whatever the value. A field the clerk emptied
    // therefore still counts as held, and an old value under another key does not come back.
    std::set<size_t> held;
    for (auto it = merged.begin(); it != merged.end(); ++it)
        if (const BoxCell* cell = BoxFieldTable::cell(it.key()))
            held.insert(cell->index);
    auto form_holds = [&held](const std::string& key) {
        const BoxBinding* binding = BoxFieldTable::binding(key);
        if (!binding || binding->cells.empty())
            return false;
        // Every cell must be held: a stored amount bound to a dollars and a cents cell is kept
        // when the form has only the dollars, as dropping it would lose the cents.
        for (const BoxCell* cell : binding->cells)
            if (!held.count(cell->index))
                return false;
        return true;
    };
    for (auto it = stored_data.begin(); it != stored_data.end(); ++it) {
        // For a key present on both sides the form's value stands.
        if (merged.contains(it.key()) || form_holds(it.key()))
            continue;
        merged[it.key()] = it.value();
    }
    return merged;
}
