/*
 * Gives claims their numbers, an account part and a sequence joined by a dash, and derives the
 * control numbers of their service lines from them. A stored number is reused; a new one continues
 * from the highest sequence stored for the account. Nothing here changes a record: sent_members
 * builds the members that stored and line_control_numbers read back, and assign can count a number
 * in a later call once it is in the records it is given.
 */
#include "claim/ClaimNumber.h"

#include "form/ClaimFieldReader.h"

#include <map>
#include <set>

namespace {

constexpr int kServiceLines = 6;
constexpr std::size_t kAccountLength = 16; // leaves room for "-" and a three-digit sequence

// Returns the first of "data" and "fields" that is a non-empty object, so an empty "data" doesn't
// hide a filled "fields". The reference points into the record, which must outlive it, or to the
// static empty object.
const Json& data_of(const Json& record)
{
    static const Json empty = Json::object();
    if (!record.is_object())
        return empty;
    for (const char* key : {"data", "fields"}) {
        const auto found = record.find(key);
        if (found != record.end() && found->is_object() && !found->empty())
            return *found;
    }
    return empty;
}

std::string text_member(const Json& record, const char* key)
{
    if (!record.is_object())
        return {};
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Upper-case ASCII letters and digits only: what every receiver carries unchanged.
std::string letters_and_digits(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            out += char(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += c;
    }
    return out;
}

// "GAR0001-12" -> ("GAR0001", 12); sequence 0 when the text is not account-sequence.
std::pair<std::string, long> split_number(const std::string& number)
{
    const std::size_t dash = number.rfind('-');
    // Rejects a missing dash, a dash at the end, and more than nine digits after it; nine digits
    // still fit a 32-bit long.
    if (dash == std::string::npos || dash + 1 >= number.size() || dash + 10 < number.size())
        return {number, 0};
    long sequence = 0;
    for (std::size_t i = dash + 1; i < number.size(); ++i) {
        if (number[i] < '0' || number[i] > '9')
            return {number, 0};
        sequence = sequence * 10 + (number[i] - '0');
    }
    return {number.substr(0, dash), sequence};
}

// The account is shortened, not the sequence, when the two together exceed kMaxLength.
std::string number_of(const std::string& account, long sequence)
{
    const std::string tail = "-" + std::to_string(sequence);
    return account.substr(0, ClaimNumber::kMaxLength - tail.size()) + tail;
}

} // namespace

std::string ClaimNumber::stored(const Json& record)
{
    return text_member(record, kMember);
}

// Tries Box 26, then the record's id without its "record_" prefix, then a fixed word, so the
// result is not empty. An id "record_ab-12" gives "AB12".
std::string ClaimNumber::account_part(const Json& record)
{
    const ClaimFieldReader reader(data_of(record));
    std::string account = letters_and_digits(reader.value("box26_patient_account"));
    if (account.empty()) {
        std::string id = text_member(record, "id");
        if (id.rfind("record_", 0) == 0)
            id.erase(0, 7);
        account = letters_and_digits(id);
    }
    if (account.empty())
        account = "CLAIM";
    return account.substr(0, kAccountLength);
}

// The result has one number for each entry of claims, in the same order; a null entry is treated
// as an empty record.
std::vector<std::string> ClaimNumber::assign(const Json& records, const std::vector<const Json*>& claims)
{
    // The highest sequence taken under each account, over every number stored in the store.
    std::set<std::string> taken;
    std::map<std::string, long> highest;
    auto take = [&](const std::string& number) {
        taken.insert(number);
        const auto [account, sequence] = split_number(number);
        long& top = highest[account];
        top = std::max(top, sequence);
    };
    if (records.is_array())
        for (const Json& record : records) {
            const std::string number = stored(record);
            if (!number.empty())
                take(number);
        }

    std::vector<std::string> numbers;
    numbers.reserve(claims.size());
    std::set<std::string> given; // within this list: a claim named twice keeps one number
    for (const Json* claim : claims) {
        static const Json none = Json::object();
        const Json& record = claim ? *claim : none;
        std::string number = stored(record);
        // The first claim with a stored number keeps it, and a repeat in the list gets a new one.
        if (number.empty() || !given.insert(number).second) {
            const std::string account = account_part(record);
            long sequence = highest[account];
            // Starts above the highest sequence: with "GAR0001-12" stored, two new claims get 13
            // and 14. The check against taken is still needed, because number_of may shorten the
            // account and the result is then counted under the shorter one.
            do
                number = number_of(account, ++sequence);
            while (taken.count(number) > 0);
            take(number);
            given.insert(number);
        }
        numbers.push_back(number);
    }
    return numbers;
}

std::string ClaimNumber::line_control_number(const std::string& claim_number, int form_line)
{
    return claim_number.empty() ? std::string() : claim_number + "-" + std::to_string(form_line);
}

ClaimNumber::LineNumbers ClaimNumber::line_control_numbers(const Json& record, const std::string& claim_number)
{
    LineNumbers lines;
    // The record's stored number outranks the one passed in.
    const std::string number = stored(record).empty() ? claim_number : stored(record);
    const Json* kept = nullptr;
    if (record.is_object()) {
        const auto found = record.find(kLinesMember);
        if (found != record.end() && found->is_object())
            kept = &*found;
    }
    const ClaimFieldReader reader(data_of(record));
    for (int line = 1; line <= kServiceLines; ++line) {
        // Lines without a procedure are skipped but the rest keep their form line: with 1 and 3
        // filled, the numbers end in 1 and 3.
        if (reader.value("box24d_cpt_" + std::to_string(line)).empty())
            continue;
        // A control number already stored for the line is kept before one is derived.
        std::string control = kept ? text_member(*kept, std::to_string(line).c_str()) : std::string();
        if (control.empty())
            control = line_control_number(number, line);
        if (!control.empty())
            lines.emplace_back(line, control);
    }
    return lines;
}

Json ClaimNumber::sent_members(const std::string& claim_number, const LineNumbers& lines)
{
    Json line_numbers = Json::object();
    // Line numbers become text keys such as "1", the form line_control_numbers looks them up by.
    for (const auto& [line, number] : lines)
        line_numbers[std::to_string(line)] = number;
    return Json{{kMember, claim_number}, {kLinesMember, line_numbers}};
}
