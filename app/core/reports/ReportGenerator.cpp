/*
 * Builds the PDF reports on claims: a general claim list, an ICD-10 list, a statistics summary and
 * a grouped breakdown. Each public generator works out its figures, fills a ReportDocument from
 * new_document with a heading, tables and an end line, and hands it to write, which makes the
 * folder and saves the file. Claim JSON is copied and passed through _sanitize_claims before rows
 * read it, because the row code expects objects and text. The practice details, the logos and one
 * fixed moment, m_now, are set in the constructor and shared by the headings, the page logo and
 * the default file names.
 */
#include "reports/ReportGenerator.h"

#include "common/PrivateFiles.h"

#include "common/LogoData.h"
#include "common/Money.h"
#include "common/Text.h"
#include "form/BoxFieldTable.h"
#include "form/ClaimFieldReader.h"
#include "reports/ClaimSheet.h"
#include "reports/ReportFormat.h"
#include "reports/ReportStyles.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <set>

const QColor ReportGenerator::HEADER_COLOR = QColor(0x6B, 0x00, 0x00);

namespace {

constexpr double kInch = ReportDocument::kInch;

// The constructor copies just these keys from the practice JSON; practice_value returns an empty
// text for any other key.
const char* const kPracticeKeys[] = {"name", "address", "city", "state", "zip", "phone",
                                     "npi",  "tax_id",  "domain", "fax", "email"};

// Strings are taken without their JSON quotes, which dump() would keep; null becomes empty, and a
// number such as 12 becomes "12".
QString text_value(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return QString();
    return QString::fromStdString(value.dump());
}

// Column widths in inches to points.
std::vector<double> inches(std::initializer_list<double> widths)
{
    std::vector<double> points;
    for (double width : widths)
        points.push_back(width * kInch);
    return points;
}

// Empty parts are dropped before joining, so a missing state leaves "city, zip" and no doubled
// separator.
QString joined_nonempty(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept << part;
    }
    return kept.join(separator);
}

// The Box 21 row a form cell belongs to ("box21_a_icd"), so that a code split over the row's
// two cells is read as one code; empty for other keys.
std::string diagnosis_row_key(const std::string& key)
{
    const BoxCell* cell = BoxFieldTable::cell(key);
    if (!cell || cell->catalogue_id.rfind("_21_dx_", 0) != 0)
        return std::string();
    // The prefix "_21_dx_" is seven characters long, so position 7 holds the row letter: an id
    // starting "_21_dx_a" gives "box21_a_icd".
    return "box21_" + cell->catalogue_id.substr(7, 1) + "_icd";
}

// What a data key means for the code summaries. A key the claim-field bridge knows counts by
// the box it is bound to (so a diagnosis pointer or a date of service is never taken for a
// code); any other key by the words in its name.
enum class KeyVerdict { Skip, Take };

// One cell of another kind is enough to skip the key; a binding counts only when all of its cells
// pass.
KeyVerdict bound_verdict(const BoxBinding& binding, bool (*is_code_cell)(const BoxCell&))
{
    for (const BoxCell* cell : binding.cells) {
        if (!is_code_cell(*cell))
            return KeyVerdict::Skip;
    }
    // A binding without cells passes the loop untouched, so it is turned away here.
    return binding.cells.empty() ? KeyVerdict::Skip : KeyVerdict::Take;
}

bool is_diagnosis_cell(const BoxCell& cell) { return cell.catalogue_id.rfind("_21_dx_", 0) == 0; }
bool is_procedure_cell(const BoxCell& cell) { return cell.form_id.find("_cpt_hcpcs") != std::string::npos; }

// The claim's codes from the entries whose keys pass `accepts`, each once, in stored order.

QString code_summary(const Json& claim, size_t limit, bool (*is_code_cell)(const BoxCell&),
                     const std::function<bool(const std::string&)>& name_accepts)
{
    const auto data_it = claim.is_object() ? claim.find("data") : claim.end();
    // The order of the tests matters: data_it is dereferenced only after the claim is known to be
    // an object that has a "data" member.
    if (!claim.is_object() || data_it == claim.end() || !data_it->is_object())
        return QStringLiteral("N/A");
    const Json& data = *data_it;
    // Created at the first diagnosis key and reused for later rows, so a claim without any never
    // builds a reader.
    std::unique_ptr<ClaimFieldReader> reader;
    std::vector<std::string> codes;
    for (const auto& [key, value] : data.items()) {
        if (!value.is_string())
            continue;
        std::string code = value.get<std::string>();
        // A binding settles the matter alone; the name test is used only for unbound keys. It
        // receives the key in lower case, so the words it looks for must be lower case too.
        const BoxBinding* binding = BoxFieldTable::binding(key);
        const bool taken = binding ? bound_verdict(*binding, is_code_cell) == KeyVerdict::Take
                                   : name_accepts(text::lower(key));
        if (!taken)
            continue;
        // The text of the single cell is replaced by the code of its whole row. The row's second
        // cell then produces the same code again, which the duplicate test below removes.
        if (const std::string row = diagnosis_row_key(key); !row.empty()) {
            if (!reader)
                reader = std::make_unique<ClaimFieldReader>(data);
            code = reader->value(row);
        }
        code = text::trimmed(code);
        // Compared after trimming, so "E11.9" and "E11.9 " count once. The linear search keeps the
        // order in which the codes were met.
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    if (codes.empty())
        return QStringLiteral("N/A");
    QStringList shown;
    // The limit applies to the distinct codes, so repeated ones do not use up places.
    for (size_t i = 0; i < codes.size() && i < limit; ++i)
        shown << QString::fromStdString(codes[i]);
    return shown.join(QStringLiteral(", "));
}

} // namespace

// An invalid moment is replaced by the current one. It is then fixed for the life of the
// generator, so the "Generated:" line and the default file name of a report agree.
ReportGenerator::ReportGenerator(const Json& practice, QDateTime now, QString assets_dir)
    : m_now(now.isValid() ? now : QDateTime::currentDateTime())
{
    for (const char* key : kPracticeKeys) {
        // A practice that is not an object leaves each value empty, and the headings then omit the
        // matching lines.
        const bool present = practice.is_object() && practice.contains(key);
        m_practice[key] = present ? text_value(practice[key]) : QString();
    }
    m_logo = logo_image();
    if (!assets_dir.isEmpty()) {
        const QString header_logo = QDir(assets_dir).filePath(QStringLiteral("header_logo.png"));
        // A file that cannot be read as an image leaves m_header_logo null, and _draw_page_logo
        // then falls back to the small logo with its wordmark.
        if (QFileInfo::exists(header_logo))
            m_header_logo = QImage(header_logo);
    }
}

QString ReportGenerator::practice_value(const char* key) const
{
    const auto it = m_practice.find(key);
    return it == m_practice.end() ? QString() : it->second;
}

// Changes the array in place and returns the same reference, so callers holding const input must
// pass a copy. Afterwards each claim is an object without null members, and its "data" is an
// object holding strings only. Other top-level members keep their types. A value that is not an
// array is returned untouched.
Json& ReportGenerator::_sanitize_claims(Json& claims)
{
    if (!claims.is_array())
        return claims;
    for (Json& claim : claims) {
        // A broken entry becomes an empty claim instead of being removed, so the record count and
        // the row numbers still match the input.
        if (!claim.is_object())
            claim = Json::object();
        for (auto& [key, value] : claim.items()) {
            // Reading a null member through value("createdAt", std::string()) would throw, so
            // nulls become empty texts first.
            if (value.is_null())
                value = "";
        }
        // Runs after the null pass, so a null "data", by now an empty text, is replaced by an
        // object here as well.
        if (!claim.contains("data") || !claim["data"].is_object())
            claim["data"] = Json::object();
        for (auto& [key, value] : claim["data"].items()) {
            if (value.is_null())
                value = "";
            else if (!value.is_string())
                value = value.dump();
        }
    }
    return claims;
}

// The four margins are in inches, in the order left, right, top, bottom.
ReportDocument ReportGenerator::new_document(double left, double right, double top, double bottom) const
{
    // QMarginsF takes left, top, right, bottom, hence the changed order.
    const QMarginsF margins(left * kInch, top * kInch, right * kInch, bottom * kInch);
    ReportDocument story(margins);
    // The hook keeps a pointer to this generator and its own copy of the margins, so the generator
    // must outlive the drawing of the document.
    story.set_page_hook([this, margins](QPainter& painter, int) { _draw_page_logo(painter, margins); });
    return story;
}

// Prints the practice block shared by both kinds of heading. Each line appears only if it has
// content, except the name, which falls back to a general wording.
void ReportGenerator::_build_header(ReportDocument& story) const
{
    const QString name = practice_value("name");
    story.add_paragraph(name.isEmpty() ? QStringLiteral("Medical Practice") : name, ReportStyles::PracticeName());
    if (!practice_value("domain").isEmpty())
        story.add_paragraph(practice_value("domain"), ReportStyles::PracticeInfo());
    const QString city_line =
        joined_nonempty({practice_value("city"), practice_value("state"), practice_value("zip")}, QStringLiteral(", "));
    // Street and city line are joined the same way, so either one alone prints without a stray
    // bar.
    const QString address = joined_nonempty({practice_value("address"), city_line}, QStringLiteral(" | "));
    if (!address.isEmpty())
        story.add_paragraph(address, ReportStyles::PracticeInfo());
    QStringList contact;
    if (!practice_value("phone").isEmpty())
        contact << QStringLiteral("Phone: ") + practice_value("phone");
    if (!practice_value("fax").isEmpty())
        contact << QStringLiteral("Fax: ") + practice_value("fax");
    if (!practice_value("email").isEmpty())
        contact << QStringLiteral("Email: ") + practice_value("email");
    if (!contact.isEmpty())
        story.add_paragraph(contact.join(QStringLiteral(" | ")), ReportStyles::PracticeInfo());
    story.add_spacer(0.25 * kInch);
}

// The full heading: practice block, title, the optional subtitle and date range, then the moment
// with its time. add_assistant_heading is the shorter form, with the date alone and no closing
// space.
void ReportGenerator::_create_header(ReportDocument& story, const QString& title, const QString& subtitle,
                                     const QString& date_range) const
{
    // Sets the document's own title; the visible one is the paragraph added after the practice
    // block.
    story.set_title(title);
    _build_header(story);
    story.add_paragraph(title, ReportStyles::ReportTitle());
    if (!subtitle.isEmpty())
        story.add_paragraph(subtitle, ReportStyles::ReportSubtitle());
    if (!date_range.isEmpty())
        story.add_paragraph(date_range, ReportStyles::ReportSubtitle());
    story.add_paragraph(QStringLiteral("Generated: ") + ReportFormat::generated_date_time(m_now),
                        ReportStyles::ReportSubtitle());
    story.add_spacer(0.25 * kInch);
}

// Called through the page hook. The header logo is centred when there is one; otherwise the small
// logo and a coloured wordmark stand at the right. Without m_logo nothing is drawn, even if a
// header logo was loaded.
void ReportGenerator::_draw_page_logo(QPainter& painter, const QMarginsF& margins) const
{
    if (m_logo.isNull())
        return;
    // Paired with restore() at the end, so the font and pen set here do not leak into the page's
    // other drawing.
    painter.save();
    if (!m_header_logo.isNull()) {
        const double height = 0.6 * kInch;
        // The width follows the image's proportions: 300 by 100 pixels at 0.6 inch high becomes
        // 1.8 inches wide. The lower bound of 1 keeps the division defined.
        const double width = height * m_header_logo.width() / std::max(1, m_header_logo.height());
        // The logo reaches from 0.3 to 0.9 inch below the page top. The reports here use a top
        // margin of 1 inch, which leaves 0.1 inch before the body.
        const QRectF target((ReportDocument::kPageWidth - width) / 2, 0.9 * kInch - height, width, height);
        painter.drawImage(target, m_header_logo);
    } else {
        const double height = 0.4 * kInch;
        const double width = height * m_logo.width() / std::max(1, m_logo.height());
        // The small logo's lower edge; at 0.4 inch high its top lies 0.1 inch below the page top.
        const double lower = 0.5 * kInch;
        const std::pair<const char*, QColor> words[] = {{"Vera", QColor(0x08, 0x08, 0x08)},
                                                       {"desk", QColor(0x78, 0x00, 0x00)},
                                                       {" Software", QColor(0x98, 0x98, 0x98)}};
        const QFont word_font = ReportDocument::font(false, 10);
        const QFont suffix_font = ReportDocument::font(false, 5);
        // Measured against the painter's device, so the widths match what is drawn there.
        const QFontMetricsF metrics(word_font, painter.device());
        // The 4 is the gap between logo and text, added again where x starts. Both must change
        // together, or the text no longer ends where the calculation expects.
        double wordmark_width = 4 + QFontMetricsF(suffix_font, painter.device()).horizontalAdvance(QStringLiteral(" 1500"));
        for (const auto& word : words)
            wordmark_width += metrics.horizontalAdvance(QString::fromLatin1(word.first));
        // The logo's right edge sits 0.6 inch inside the right margin; a wordmark longer than
        // that room moves the two left so that it ends at the margin instead of off the page.
        const double page_right = ReportDocument::kPageWidth - margins.right();
        // The usual room is 0.6 inch, 43.2 points. A wordmark of 70 points is longer, so the
        // second value is smaller and the logo moves a further 26.8 points left.
        const double right = std::min(page_right - 0.6 * kInch, page_right - wordmark_width);
        painter.drawImage(QRectF(right - width, lower - height, width, height), m_logo);
        double x = right + 4;
        const double baseline = lower - 0.35 * height;
        painter.setFont(word_font);
        for (const auto& [word, color] : words) {
            painter.setPen(color);
            painter.drawText(QPointF(x, baseline), QString::fromLatin1(word));
            // Each word starts where the previous one ended, using the same metrics as the width
            // sum above.
            x += metrics.horizontalAdvance(QString::fromLatin1(word));
        }
        painter.setFont(suffix_font);
        painter.setPen(QColor(0x98, 0x98, 0x98));
        painter.drawText(QPointF(x, baseline), QStringLiteral(" 1500"));
    }
    painter.restore();
}

// The base look for the summary tables: first column left, the others centred. Callers override
// sizes and alignments on the returned copy.
TableLook ReportGenerator::_get_table_style(int columns)
{
    TableLook look;
    look.header_size = 10;
    look.body_size = 10;
    // At least one entry is made, even for a column count of 0 or less, because the next line
    // writes to index 0.
    look.alignments.assign(size_t(std::max(columns, 1)), Qt::AlignHCenter);
    look.alignments[0] = Qt::AlignLeft;
    look.padding_top = 6;
    look.padding_bottom = 6;
    return look;
}

// Adds a titled table with one row per claim to a document that is already under way; it neither
// starts nor writes one. Each cell is looked up under alternative field keys, since the same box
// can be stored under differing names.
void ReportGenerator::_add_claims_detail_table(ReportDocument& story, const ClaimSheet& claims,
                                               const QString& title) const
{
    story.add_spacer(0.3 * kInch);
    story.add_paragraph(title, ReportStyles::SectionHeader());
    ReportDocument::Table table;
    // Seven widths, 6.2 inches in total. The heading row, the claim rows and the alignments below
    // have to keep the same seven columns in the same order.
    table.widths = inches({0.35, 1.5, 0.75, 0.6, 0.7, 1.5, 0.8});
    table.rows.reserve(claims.size() + 1);
    table.rows.push_back({QStringLiteral("#"), QStringLiteral("Patient"), QStringLiteral("DOS"), QStringLiteral("CPT"),
                          QStringLiteral("Dx"), QStringLiteral("Provider"), QStringLiteral("Charges")});
    for (size_t i = 0; i < claims.size(); ++i) {
        std::string patient = claims.first_of(i, {"box2_patient_name", "box_2_patient_name"});
        // The claim's own name stands in when the patient box is empty.
        if (patient.empty())
            patient = claims.member(i, "name");
        const std::string charges_text = [&] {
            std::string text = claims.first_of(i, {"box28_total_charge", "box_28_total_charge"});
            // A claim without a charge is read as "0" so that the column shows an amount and not a
            // blank.
            return text.empty() ? std::string("0") : text;
        }();
        // Text that does not parse as money is printed as it was typed, so the reader sees the
        // entry instead of a false zero.
        const std::optional<Money> charges = Money::parse(charges_text);
        table.rows.push_back({QString::number(i + 1), ReportFormat::cut_name(patient, 22),
                              ReportFormat::cut(claims.first_of(i, {"box24a_1_dos_from", "box24a_dos_from_1"}), 10),
                              ReportFormat::cut(claims.first_of(i, {"box24d_cpt_1", "box_24d_cpt_1"}), 8),
                              ReportFormat::cut(claims.first_of(i, {"box21_a_icd", "box21_diagnosis_1",
                                                                    "box_21_diagnosis_1"}), 10),
                              ReportFormat::cut_name(claims.first_of(i, {"box33_billing_name",
                                                                         "box_33_billing_provider_name"}), 22),
                              charges ? ReportFormat::amount(charges->cents()) : QString::fromStdString(charges_text)});
    }
    TableLook& look = table.look;
    look.header_size = 8;
    look.body_size = 7;
    look.alignments = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft,
                       Qt::AlignLeft,    Qt::AlignLeft, Qt::AlignRight};
    look.padding_top = 3;
    look.padding_bottom = 3;
    look.padding_left = 3;
    look.padding_right = 3;
    story.add(std::move(table));
}

// Up to six distinct diagnosis codes, or "N/A". The words tested here matter only for keys without
// a binding; bound keys are judged by is_diagnosis_cell.
QString ReportGenerator::_extract_diagnoses(const Json& claim)
{
    return code_summary(claim, 6, is_diagnosis_cell, [](const std::string& key) {
        return key.find("_21_") != std::string::npos || key.find("dx_") != std::string::npos ||
               key.find("diag") != std::string::npos;
    });
}

// Up to four distinct procedure codes, or "N/A". An unbound key needs "_24_" and either a "d" or
// "proc": "box_24_d_1" would pass by name, "box_24_f_1" would not.
QString ReportGenerator::_extract_procedures(const Json& claim)
{
    return code_summary(claim, 4, is_procedure_cell, [](const std::string& key) {
        return key.find("_24_") != std::string::npos &&
               (key.find('d') != std::string::npos || key.find("proc") != std::string::npos);
    });
}

QString ReportGenerator::default_reports_dir()
{
    return QDir(QDir::homePath()).filePath(QStringLiteral(".veradeskbilling/reports"));
}

// The time in the name comes from m_now, not from the moment of the call, so one generator gives
// the same path each time for the same prefix.
QString ReportGenerator::default_path(const QString& prefix) const
{
    return QDir(default_reports_dir()).filePath(ReportFormat::file_name(prefix, m_now));
}

// Saves a finished document and reports the result in the outcome; failures come back as text in
// outcome.error.
ReportOutcome ReportGenerator::write(const ReportDocument& story, const QString& path)
{
    ReportOutcome outcome;
    outcome.path = path;
    const QString folder = QFileInfo(path).absolutePath();
    // The folder has to exist before the document is written. If it cannot be made, nothing is
    // written and the outcome names the folder.
    if (!PrivateFiles::make_folder(folder)) {
        outcome.error = QStringLiteral("Could not create the folder %1").arg(folder);
        return outcome;
    }
    // The page count and the path are passed by pointer for the document to fill in, so callers
    // should use outcome.path rather than the path they asked for.
    if (const auto failure = story.write(path, &outcome.pages, &outcome.path))
        outcome.error = *failure;
    return outcome;
}

// Lists the claims as they are given, without filtering or sorting. An empty output path selects a
// file in the default folder.
ReportOutcome ReportGenerator::generate_claims_report(const Json& claims_in, const QString& title,
                                                      const QString& subtitle, const QString& output_path) const
{
    // A copy, because the clean-up changes its argument; input that is not an array counts as no
    // claims.
    Json claims = claims_in.is_array() ? claims_in : Json::array();
    _sanitize_claims(claims);
    const QString path = output_path.isEmpty() ? default_path(QStringLiteral("report")) : output_path;
    ReportDocument story = new_document(0.5, 0.5, 1.0, 0.5);
    _create_header(story, title, subtitle, QString());
    story.add_paragraph(QStringLiteral("Total Records: %1").arg(claims.size()), ReportStyles::SectionHeader());
    story.add_spacer(0.1 * kInch);
    // An empty list still produces a complete document, with this sentence in place of the table.
    if (claims.empty()) {
        story.add_paragraph(QStringLiteral("No records found matching the criteria."), ReportStyles::BodyText());
    } else {
        ReportDocument::Table table;
        table.widths = inches({0.4, 2, 0.9, 2, 1.5});
        table.rows.push_back({QStringLiteral("#"), QStringLiteral("Claim Name"), QStringLiteral("Date Created"),
                              QStringLiteral("Diagnosis Codes"), QStringLiteral("Procedures")});
        int position = 0;
        for (const Json& claim : claims) {
            // A missing name, one that is not text and an empty one all print as "Unnamed".
            const std::string name = claim.contains("name") && claim["name"].is_string() &&
                                             !claim["name"].get<std::string>().empty()
                                         ? claim["name"].get<std::string>()
                                         : std::string("Unnamed");
            const std::string created = claim.value("createdAt", std::string());
            // The position is raised before use, so numbering starts at 1. The code lists are
            // limited twice: by number of codes in the summary, then by characters here.
            table.rows.push_back({QString::number(++position), ReportFormat::cut_name(name, 40),
                                  ReportFormat::created_date(created),
                                  ReportFormat::cut(_extract_diagnoses(claim), 50),
                                  ReportFormat::cut(_extract_procedures(claim), 40)});
        }
        TableLook& look = table.look;
        look.header_size = 10;
        look.header_centred = true;
        look.header_padding = 8;
        look.body_size = ReportStyles::TableCell().size;
        // One alignment for each of the five columns, matching the widths above.
        look.alignments = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft};
        look.top_aligned = true;
        look.frame_width = 1;
        story.add(std::move(table));
    }
    story.add_spacer(0.5 * kInch);
    story.add_paragraph(QStringLiteral("— End of Report —"), ReportStyles::EndOfReport());
    return write(story, path);
}

// Only words the title and subtitle; the code and the period do not select anything, so the caller
// passes claims already chosen. The default file name keeps the "report" prefix of the general
// list.
ReportOutcome ReportGenerator::generate_icd10_report(const QString& icd10_code, const Json& claims, int months_back,
                                                     const QString& output_path) const
{
    QString subtitle = QStringLiteral("Claims containing ICD-10 code: %1").arg(icd10_code);
    // Zero or a negative number means no period, and the subtitle then does not mention one.
    if (months_back > 0)
        subtitle += QStringLiteral(" (Last %1 months)").arg(months_back);
    return generate_claims_report(claims, QStringLiteral("ICD-10 Code Report"), subtitle, output_path);
}

// The two-column base look with larger text and more padding, shared by the statistics and grouped
// summaries.
TableLook ReportGenerator::assistant_summary_look()
{
    TableLook look = _get_table_style(2);
    look.header_size = 11;
    look.body_size = 11;
    look.padding_top = 8;
    look.padding_bottom = 8;
    return look;
}

// Ends without a spacer, so that a caller can put a description directly under the date before
// adding its own space.
void ReportGenerator::add_assistant_heading(ReportDocument& story, const QString& title) const
{
    story.set_title(title);
    _build_header(story);
    story.add_paragraph(title, ReportStyles::ReportTitle());
    story.add_paragraph(QStringLiteral("Generated: ") + ReportFormat::generated_date(m_now),
                        ReportStyles::ReportSubtitle());
}

// Prints the four given totals, then a table of recent claims if there are any. The totals are not
// recalculated from the claims.
ReportOutcome ReportGenerator::generate_statistics_report(const Json& statistics, const Json& recent_claims_in,
                                                          const QString& output_path) const
{
    const QString path = output_path.isEmpty() ? default_path(QStringLiteral("statistics")) : output_path;
    ReportDocument story = new_document(0.5, 0.5, 1.0, 0.5);
    add_assistant_heading(story, QStringLiteral("Claims Statistics Report"));
    story.add_spacer(0.25 * kInch);
    story.add_paragraph(QStringLiteral("Summary"), ReportStyles::SectionHeader());
    auto figure = [&statistics](const char* key) {
        // A missing key, or statistics that are not an object, prints "0"; a key that is present
        // with null prints an empty cell.
        return statistics.is_object() && statistics.contains(key) ? text_value(statistics[key]) : QStringLiteral("0");
    };
    ReportDocument::Table summary;
    summary.widths = inches({3, 2});
    summary.rows = {{QStringLiteral("Metric"), QStringLiteral("Value")},
                    {QStringLiteral("Total Claims"), figure("total_claims")},
                    {QStringLiteral("Total Patients"), figure("total_patients")},
                    {QStringLiteral("Claims (Last 30 Days)"), figure("claims_last_30_days")},
                    {QStringLiteral("Claims (Last 90 Days)"), figure("claims_last_90_days")}};
    summary.look = assistant_summary_look();
    story.add(std::move(summary));
    // Cleaned on a copy, so a null name or creation date reaches the rows below as empty text.
    Json recent = recent_claims_in.is_array() ? recent_claims_in : Json::array();
    _sanitize_claims(recent);
    if (!recent.empty()) {
        story.add_spacer(0.3 * kInch);
        story.add_paragraph(QStringLiteral("Recent Claims"), ReportStyles::SectionHeader());
        ReportDocument::Table table;
        table.widths = inches({2.5, 1, 2});
        table.rows.push_back({QStringLiteral("Claim Name"), QStringLiteral("Date"), QStringLiteral("Primary Diagnosis")});
        // At most 50 rows, the first ones in the order given; later claims are left out without a
        // note.
        for (size_t i = 0; i < recent.size() && i < 50; ++i) {
            const Json& claim = recent[i];
            std::string name = claim.value("name", std::string());
            if (name.empty())
                name = "Unnamed";
            table.rows.push_back({ReportFormat::cut_name(name, 35),
                                  ReportFormat::created_date(claim.value("createdAt", std::string())),
                                  ReportFormat::cut(_extract_diagnoses(claim), 30)});
        }
        table.look = _get_table_style(3);
        table.look.header_size = 9;
        table.look.body_size = 9;
        // Replaces the centred columns of the base look; the list needs one entry per column.
        table.look.alignments = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft};
        story.add(std::move(table));
    }
    story.add_spacer(0.5 * kInch);
    story.add_paragraph(QStringLiteral("— End of Report —"), ReportStyles::EndOfReport());
    return write(story, path);
}

// Reports groups of claims by count and charges. It runs over the groups twice: first to read the
// figures and add up the totals, then to print the rows, since a share can be worked out only once
// the total is known.
ReportOutcome ReportGenerator::generate_grouped_report(const std::vector<std::pair<QString, Json>>& groups,
                                                       const QString& title, const QString& group_label,
                                                       const QString& description, const QString& output_path) const
{
    QString path = output_path;
    if (path.isEmpty()) {
        // The title names the file: anything but letters and digits (a blank, the "/" of
        // "A/R") becomes "_", so the report lands in the reports folder itself.
        QString stem = title.toLower();
        for (QChar& c : stem)
            if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
                c = QLatin1Char('_');
        path = default_path(stem);
    }
    long long total_count = 0;
    long long total_cents = 0;
    // Entry i belongs to groups[i]; the row loop relies on this, so each group must add exactly
    // one entry, even when its counts are unusable.
    std::vector<std::pair<long long, long long>> figures; // count, cents
    for (const auto& group : groups) {
        const Json& counts = group.second;
        // A missing count, or one that is not a number, counts as 0 and the group still gets its
        // row.
        const long long count = counts.is_object() && counts.contains("count") && counts["count"].is_number()
                                    ? counts["count"].get<long long>()
                                    : 0;
        long long cents = 0;
        if (counts.is_object() && counts.contains("charges")) {
            const Json& charges = counts["charges"];
            // A number is taken as dollars and rounded, since 19.99 * 100 falls just below 1999 in
            // a double and truncation would lose a cent. Text such as "$1,250.00" is parsed to
            // 125000 cents, and unreadable text adds 0.
            cents = charges.is_number() ? std::llround(charges.get<double>() * 100.0)
                                        : ReportFormat::cents_or_zero(text_value(charges).toStdString());
        }
        figures.emplace_back(count, cents);
        total_count += count;
        // Totals are summed in whole cents, so they equal the sum of the printed rows.
        total_cents += cents;
    }
    ReportDocument story = new_document(0.5, 0.5, 1.0, 0.5);
    add_assistant_heading(story, title);
    if (!description.isEmpty())
        story.add_paragraph(description, ReportStyles::ReportSubtitle());
    story.add_spacer(0.25 * kInch);
    story.add_paragraph(QStringLiteral("Summary"), ReportStyles::SectionHeader());
    ReportDocument::Table summary;
    summary.widths = inches({3, 2});
    summary.rows = {{QStringLiteral("Metric"), QStringLiteral("Value")},
                    {QStringLiteral("Total Records"), QString::number(total_count)},
                    {QStringLiteral("Total Charges"), ReportFormat::amount(total_cents)},
                    {QStringLiteral("Categories"), QString::number(groups.size())}};
    summary.look = assistant_summary_look();
    story.add(std::move(summary));
    story.add_spacer(0.3 * kInch);
    story.add_paragraph(QStringLiteral("Breakdown by %1").arg(group_label), ReportStyles::SectionHeader());
    ReportDocument::Table table;
    table.widths = inches({2.5, 1, 1.5, 1});
    table.rows.push_back({group_label, QStringLiteral("Count"), QStringLiteral("Charges"), QStringLiteral("% of Total")});
    for (size_t i = 0; i < groups.size(); ++i) {
        table.rows.push_back({ReportFormat::cut_name(groups[i].first, 40), QString::number(figures[i].first),
                              ReportFormat::amount(figures[i].second),
                              ReportFormat::percent(double(figures[i].second), double(total_cents))});
    }
    table.look = _get_table_style(4);
    story.add(std::move(table));
    story.add_spacer(0.5 * kInch);
    story.add_paragraph(QStringLiteral("— End of Report —"), ReportStyles::EndOfReport());
    return write(story, path);
}
