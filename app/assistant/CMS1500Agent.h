#pragma once

#include "assistant/codes/HCPCSDatabase.h"
#include "assistant/codes/ICD10Database.h"
#include "assistant/knowledge/CMS1500KnowledgeBase.h"
#include "assistant/knowledge/ModifiersDatabase.h"

#include <QString>

#include <memory>

class Database;
class PracticeData;
class Settings;

// The rule-based coding assistant: one message in, one answer in chat markup out. A fixed,
// ordered list of tests picks the handler; no conversational state is kept.
class CMS1500Agent final {
public:
    // code_db_dir: the folder of icd10.db and hcpcs.db (empty: the per-user data folder). The
    // databases are built there when missing; a build that fails is reported in the answers
    // that need them and tried again on the next such question.
    explicit CMS1500Agent(Database* database = nullptr, Settings* settings = nullptr,
                          const QString& code_db_dir = QString());

    ~CMS1500Agent();
    CMS1500Agent(const CMS1500Agent&) = delete;
    CMS1500Agent& operator=(const CMS1500Agent&) = delete;

    void set_database(Database* database);
    void set_settings(Settings* settings);
    // Where the practice-data answers read from; by default the store given above. The chat page
    // hands over one that runs every read on the interface thread.
    void set_practice_data(std::unique_ptr<PracticeData> data);

    QString process_message(const QString& message);

    ICD10Database& icd10_db() { return m_icd10; }
    HCPCSDatabase& hcpcs_db() { return m_hcpcs; }
    const CMS1500KnowledgeBase& kb() const { return m_kb; }
    const ModifiersDatabase& modifiers_db() const { return m_modifiers; }

    // The PDF report the most recent report-writing answer produced; the chat panel reads it
    // after each answer and clears it.
    QString last_report_path() const { return m_last_report_path; }
    void clear_last_report_path() { m_last_report_path.clear(); }

private:
    QString _handle_database_query(const QString& lowered, const QString& typed);

    CMS1500KnowledgeBase m_kb;
    ICD10Database m_icd10;
    HCPCSDatabase m_hcpcs;
    ModifiersDatabase m_modifiers;
    Database* m_database = nullptr;
    Settings* m_settings = nullptr;
    std::unique_ptr<PracticeData> m_data;
    bool m_data_given = false; // set_practice_data() was called: keep it when the store changes
    QString m_last_report_path;
};
