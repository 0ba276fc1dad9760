/*
 * Turns one chat message into one answer: the router names a route, and the switch hands the
 * message to the matching answer function. Code and form questions use the code databases and
 * knowledge base held as members, while practice questions go through m_data. That source is
 * either built here from the store and settings or given from outside, and m_data_given records
 * which. The setters may be called in any order, because each rebuilds the built source from the
 * current pointers and leaves a given one alone.
 */
#include "assistant/CMS1500Agent.h"

#include "assistant/answers/AnswerLines.h"
#include "assistant/answers/CodeSetAnswers.h"
#include "assistant/answers/CptAnswers.h"
#include "assistant/answers/DenialAnswers.h"
#include "assistant/answers/FormAnswers.h"
#include "assistant/answers/GuideAnswers.h"
#include "assistant/answers/ModifierAnswers.h"
#include "assistant/answers/DatabasePracticeData.h"
#include "assistant/answers/PracticeDataAnswers.h"
#include "assistant/routing/MessageRouter.h"
#include "common/paths.h"

#include <QDir>

namespace {

QString code_db_path(const QString& dir, const char* file)
{
    return QDir(dir.isEmpty() ? paths::DATA_LOCAL_DIR() : dir).filePath(QString::fromLatin1(file));
}

} // namespace

CMS1500Agent::CMS1500Agent(Database* database, Settings* settings, const QString& code_db_dir)
    : m_icd10(code_db_path(code_db_dir, "icd10.db")),
      m_hcpcs(code_db_path(code_db_dir, "hcpcs.db")),
      m_database(database),
      m_settings(settings)
{
    // Builds the practice-data source. m_settings is already set by the initializer list, which
    // the source needs.
    set_database(database);
}

// Defined here because the header only forward-declares PracticeData, and unique_ptr needs the
// complete type to delete it.
CMS1500Agent::~CMS1500Agent() = default;

void CMS1500Agent::set_database(Database* database)
{
    // Stored even when a given source stays in use, since CPT answers read the store directly.
    m_database = database;
    if (!m_data_given)
        m_data = database ? std::make_unique<DatabasePracticeData>(*database, m_settings) : nullptr;
}

void CMS1500Agent::set_settings(Settings* settings)
{
    m_settings = settings;
    // The built source received its settings pointer on construction, so a new pointer takes
    // effect only by building it again.
    if (!m_data_given)
        set_database(m_database);
}

void CMS1500Agent::set_practice_data(std::unique_ptr<PracticeData> data)
{
    m_data = std::move(data);
    // Passing null returns to the default source. The flag has to be updated before
    // set_database(), which checks it and would otherwise leave m_data empty.
    m_data_given = m_data != nullptr;
    if (!m_data_given)
        set_database(m_database);
}

QString CMS1500Agent::process_message(const QString& message)
{
    // The lowered, trimmed copy serves keyword tests. The typed text is passed along as well for
    // the answers that read codes or words from it.
    const QString m = message.toLower().trimmed();
    const RouteDecision decision = MessageRouter::route(m, message);
    switch (decision.route) {
    case Route::Greeting: return guide_answers::greeting();
    case Route::Help: return guide_answers::help();
    case Route::PracticeData: return _handle_database_query(m, message);
    case Route::Box: return form_answers::box(m_kb, decision.box);
    case Route::PlaceOfService: return form_answers::place_of_service(m_kb, m);
    case Route::Cpt: return cpt_answers::cpt(m_database, message);
    case Route::Hcpcs: return code_set_answers::hcpcs(m_hcpcs, message);
    case Route::Modifier: return modifier_answers::modifier(m_modifiers, m, message);
    case Route::DiagnosisCode:
    case Route::DiagnosisWords: return code_set_answers::diagnosis(m_icd10, message);
    case Route::Denial: return denial_answers::denial(m);
    case Route::Npi: return guide_answers::npi();
    case Route::Insurance: return guide_answers::insurance();
    case Route::PriorAuth: return guide_answers::prior_auth();
    case Route::Edi: return guide_answers::edi();
    case Route::Tips: return guide_answers::tips();
    // Leaves the switch for the general answer below, which also catches a value no case names.
    case Route::General: break;
    }
    return guide_answers::general(m_kb, message);
}

QString CMS1500Agent::_handle_database_query(const QString& lowered, const QString& typed)
{
    if (!m_data) {
        AnswerLines a;
        a << "**Database Not Connected**";
        a.blank() << "This question needs the practice's patient and claims database, which is not connected.";
        a.blank() << "**What I CAN still help with:**"
                  << "- ICD-10 code lookups"
                  << "- HCPCS code searches"
                  << "- Modifier guidance"
                  << "- Form field explanations";
        a.blank() << "Please try a code lookup instead, or ensure the database is connected.";
        return a.text();
    }
    PracticeDataAnswers answers(*m_data);
    const QString text = answers.answer(lowered, typed);
    // Read after answer() has run. An answer without a report leaves the earlier path in place
    // until it is cleared.
    if (!answers.last_report_path().isEmpty())
        m_last_report_path = answers.last_report_path();
    return text;
}
