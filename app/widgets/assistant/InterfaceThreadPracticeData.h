#pragma once

#include "assistant/answers/PracticeData.h"

#include <QPointer>

#include <memory>

class QObject;

// The store's practice data for an answer that runs on a worker thread: each read runs on the
// thread of `context` (the interface thread, which owns the store) while the worker waits, so
// the store is never touched from two threads. Called on that thread it reads directly.
class InterfaceThreadPracticeData final : public PracticeData {
public:
    InterfaceThreadPracticeData(std::unique_ptr<PracticeData> data, QObject* context);

    void visit_recent_claims(int days, const std::function<void(const Json& claim)>& visit) override;
    Json query_recent_claims(int days) override;
    Json query_by_icd10(const std::string& code, int months) override;
    Json query_by_cpt(const std::string& code, int months) override;
    Json query_by_patient_name(const std::string& name) override;
    Json get_claim_statistics() override;
    Json get_all_postings(const std::string& type, int days) override;
    Json get_ar_aging_data() override;
    double get_days_in_ar() override;
    Json practice_details() override;

private:
    // Runs `read` on the context's thread and hands back its result or its exception.
    template <typename Read> auto on_interface_thread(Read read) -> decltype(read());

    std::unique_ptr<PracticeData> m_data;
    QPointer<QObject> m_context;
};
