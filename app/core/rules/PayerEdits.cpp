#include "rules/PayerEdits.h"

#include "common/Text.h"
#include "form/ClaimFieldReader.h"
#include "rules/ScrubDate.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <set>

namespace {

constexpr int kServiceLines = 6;
constexpr int kDiagnosisRows = 12;

std::string line_key(int line, const char* rest)
{
    return "_24_" + std::to_string(line) + "_" + rest;
}

char row_letter(int row) // 1 -> 'a'
{
    return char('a' + row - 1);
}

bool is_ten_digits(const std::string& text)
{
    return text.size() == 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

// "$1,250.00", "150", "150.5" -> cents; absent when the text is no amount.
std::optional<int64_t> cents_of(const std::string& text)
{
    QString value = QString::fromStdString(text).trimmed();
    value.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    value = value.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    bool negative = value.startsWith(QLatin1Char('-'));
    if (negative)
        value.remove(0, 1);
    const int point = value.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? value : value.left(point);
    QString fraction = point < 0 ? QString() : value.mid(point + 1);
    if ((whole.isEmpty() && fraction.isEmpty()) || fraction.size() > 2 || whole.size() > 15)
        return std::nullopt;
    for (const QChar c : whole + fraction) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    fraction = fraction.leftJustified(2, QLatin1Char('0'));
    const int64_t cents = whole.toLongLong() * 100 + fraction.toLongLong();
    return negative ? -cents : cents;
}

std::string dollars(int64_t cents)
{
    const int64_t magnitude = cents < 0 ? -cents : cents;
    const std::string rest = std::to_string(magnitude % 100);
    return std::string(cents < 0 ? "-$" : "$") + std::to_string(magnitude / 100) + "." +
           (rest.size() < 2 ? "0" : "") + rest;
}

class EditRun {
public:
    EditRun(const ClaimFieldReader& claim, ScrubResult& result) : m_claim(claim), m_result(result) {}

    void run()
    {
        for (int row = 1; row <= kDiagnosisRows; ++row)
            m_diagnoses.push_back(value(std::string("_21_dx_") + row_letter(row)));
        m_birth = ScrubDate::parse(value("_3_patient_dob"), DateKind::Birth);
        check_npi("_33a_billing_npi", "Box 33a - Billing Provider NPI");
        check_npi("box32a_npi", "Box 32a - Service Facility NPI", true);
        check_npi("box17b_npi", "Box 17b - Referring Provider NPI", true);
        for (int line = 1; line <= kServiceLines; ++line)
            check_npi(line_key(line, "j_rendering_npi"),
                      "Box 24J Line " + std::to_string(line) + " - Rendering Provider NPI");
        check_total_charges();
        for (int line = 1; line <= kServiceLines; ++line)
            check_pointers(line);
        for (int line = 1; line <= kServiceLines; ++line)
            check_service_dates(line);
        // Both addresses go into the 837P's provider loops, which take ZIP+4 only.
        check_nine_digit_zip("box33_billing_city_state_zip", "_33_billing_provider_zip", "Box 33 - Billing Provider ZIP",
                             "billing provider's");
        check_nine_digit_zip("box32_service_facility_city_state_zip", "box32_service_facility_zip",
                             "Box 32 - Service Facility ZIP", "service facility's");
        check_repeated_diagnoses();
        check_original_reference();
    }

private:
    std::string value(const std::string& key) const { return text::trimmed(m_claim.value(key)); }

    void add(Check check, std::string field, std::string message, std::string suggestion = std::string())
    {
        m_result.add(check, std::move(field), std::move(message), std::move(suggestion));
    }

    // The check digit of a ten-digit NPI; the length of those the box rules do not look at.
    void check_npi(const std::string& key, const std::string& field, bool length_too = false)
    {
        const std::string npi = value(key);
        if (is_ten_digits(npi) && !PayerEdits::npi_check_digit_ok(npi))
            add(Check::NpiCheckDigit, field, "NPI \"" + npi + "\" has a wrong check digit; payers reject it as an invalid NPI.",
                "Copy the NPI again from the provider's NPPES record.");
        else if (length_too && !npi.empty() && !is_ten_digits(npi))
            add(Check::NpiMalformed, field, "NPI \"" + npi + "\" should be exactly 10 digits.", "Enter the 10-digit NPI number.");
    }

    void check_total_charges()
    {
        const auto total = cents_of(value("_28_total_charges"));
        if (!total)
            return;
        int64_t sum = 0;
        bool any_line = false;
        for (int line = 1; line <= kServiceLines; ++line) {
            const std::string charge = value(line_key(line, "f_charges"));
            if (charge.empty())
                continue;
            const auto cents = cents_of(charge);
            if (!cents)
                return; // an unreadable line amount gives no sum to compare with
            sum += *cents;
            any_line = true;
        }
        if (any_line && (*total - sum > 1 || sum - *total > 1))
            add(Check::TotalDiffers, "Box 28 - Total Charges",
                "Total charges " + dollars(*total) + " differ from the sum of the line charges, " + dollars(sum) + ".",
                "Enter the sum of the Box 24F charges.");
    }

    // Letters A to L, or the numbers 1 to 12, each naming a Box 21 row. One warning per line for
    // the pointers at empty rows and one for those at no row, each naming its pointers.
    void check_pointers(int line)
    {
        const QString pointer = QString::fromStdString(value(line_key(line, "e_dx_pointer"))).toUpper();
        if (pointer.isEmpty())
            return;
        QStringList at_empty_row;
        QStringList at_no_row;
        auto check_row = [&](int row, const QString& shown) {
            QStringList* list = nullptr;
            if (row < 1 || row > kDiagnosisRows)
                list = &at_no_row;
            else if (m_diagnoses[size_t(row - 1)].empty())
                list = &at_empty_row;
            if (list && !list->contains(shown))
                *list << shown;
        };
        QString number;
        auto flush_number = [&] {
            if (!number.isEmpty())
                check_row(number.size() > 2 ? 0 : number.toInt(), number);
            number.clear();
        };
        for (const QChar c : pointer) {
            if (c.isDigit() && c.unicode() < 128) {
                number += c;
                continue;
            }
            flush_number();
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                check_row(c.unicode() - 'A' + 1, QString(c));
            else if (c.isLetterOrNumber())
                check_row(0, QString(c));
        }
        flush_number();
        const std::string field = "Box 24E Line " + std::to_string(line) + " - Diagnosis Pointer";
        if (!at_empty_row.isEmpty())
            add(Check::PointerToEmptyRow, field, pointer_message(at_empty_row, "an empty Box 21 row", "empty Box 21 rows"),
                "Point at a filled Box 21 row (A to L).");
        if (!at_no_row.isEmpty())
            add(Check::PointerToEmptyRow, field, pointer_message(at_no_row, "no Box 21 row", "no Box 21 rows"),
                "Point at a filled Box 21 row (A to L).");
    }

    static std::string pointer_message(const QStringList& pointers, const char* one, const char* several)
    {
        const QString quoted = QLatin1Char('"') + pointers.join(QStringLiteral("\", \"")) + QLatin1Char('"');
        if (pointers.size() == 1)
            return "Pointer " + quoted.toStdString() + " points at " + one + ".";
        return "Pointers " + quoted.toStdString() + " point at " + several + ".";
    }

    void check_service_dates(int line)
    {
        const std::string n = std::to_string(line);
        const auto from = ScrubDate::parse(value(line_key(line, "a_dos_from")));
        const auto to = ScrubDate::parse(value(line_key(line, "a_dos_to")));
        if (from && to && *to < *from)
            add(Check::ServiceDatesReversed, "Box 24A Line " + n + " - Dates of Service",
                "The \"to\" date is before the \"from\" date.", "Swap the dates of service.");
        if (m_birth && from && *from < *m_birth)
            add(Check::BirthAfterService, "Box 3 - Patient Date of Birth",
                "The date of birth is after the date of service on line " + n + ".",
                "Verify the date of birth and the dates of service.");
    }

    void check_nine_digit_zip(const std::string& address_line, const std::string& zip_key, const std::string& field,
                              const std::string& whose)
    {
        if (value(address_line).empty())
            return;
        QString zip = QString::fromStdString(value(zip_key));
        zip.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
        bool digits = zip.size() == 9;
        for (const QChar c : zip)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digits)
            add(Check::ProviderZipNotPlus4, field, "The " + whose + " ZIP code should be 9 digits (ZIP+4); the 837P requires it.",
                "Enter the ZIP+4 code as 12345-6789.");
    }

    void check_repeated_diagnoses()
    {
        std::set<QString> seen;
        std::set<QString> reported;
        for (const std::string& code : m_diagnoses) {
            QString bare = QString::fromStdString(code).toUpper();
            bare.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
            if (bare.isEmpty())
                continue;
            if (!seen.insert(bare).second && reported.insert(bare).second)
                add(Check::RepeatedDiagnosis, "Box 21 - Diagnosis Codes", "Diagnosis code " + code + " is entered more than once.");
        }
    }

    // A replacement (7) or void (8) names the claim it replaces by the payer's number for it.
    void check_original_reference()
    {
        QString code = QString::fromStdString(value("_22_resubmission_code"));
        code.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        while (code.startsWith(QLatin1Char('0')))
            code.remove(0, 1);
        if ((code == QLatin1String("7") || code == QLatin1String("8")) && value("_22_original_ref").empty())
            add(Check::OriginalReference, "Box 22 - Original Reference Number",
                "A corrected or void claim (code " + code.toStdString() + ") needs the original claim's reference number.",
                "Enter the payer's claim number of the original claim.");
    }

    const ClaimFieldReader& m_claim;
    ScrubResult& m_result;
    std::vector<std::string> m_diagnoses; // Box 21 rows A to L, trimmed
    std::optional<QDate> m_birth;
};

} // namespace

void PayerEdits::append(const ClaimFieldReader& claim, ScrubResult& result)
{
    EditRun(claim, result).run();
}

bool PayerEdits::npi_check_digit_ok(const std::string& npi)
{
    if (!is_ten_digits(npi))
        return false;
    // Luhn over the prefix 80840 and the first nine digits: the prefix adds 24 to the sum.
    int sum = 24;
    for (int i = 0; i < 9; ++i) {
        int digit = npi[size_t(i)] - '0';
        if (i % 2 == 0) { // every other digit, from the rightmost of the nine
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    return (10 - sum % 10) % 10 == npi[9] - '0';
}
