/*
 * Wraps another PracticeData so that its reads run on the thread of a context object while the
 * calling thread waits. Each override packs its call into a lambda for on_interface_thread, which
 * runs it directly or posts it and blocks, then passes back the result or rethrows the exception.
 * The arguments can be captured by reference because the caller does not continue before the read
 * has ended.
 */
#include "widgets/assistant/InterfaceThreadPracticeData.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <exception>
#include <optional>
#include <stdexcept>

InterfaceThreadPracticeData::InterfaceThreadPracticeData(std::unique_ptr<PracticeData> data, QObject* context)
    : m_data(std::move(data)), m_context(context)
{
}

template <typename Read> auto InterfaceThreadPracticeData::on_interface_thread(Read read) -> decltype(read())
{
    // QPointer turns null when the context is destroyed, so a later read throws instead of being
    // posted.
    QObject* context = m_context.data();
    if (!context)
        throw std::runtime_error("the assistant page was closed");
    // A blocking queued call to the thread it is made from would deadlock, hence the direct call.
    if (QThread::currentThread() == context->thread())
        return read();
    std::optional<decltype(read())> result;
    std::exception_ptr error;
    const bool called = QMetaObject::invokeMethod(
        context,
        [&] {
            try {
                result = read();
            } catch (...) {
                // An exception must not escape into the event loop that runs this lambda; it is
                // carried back to the waiting thread.
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
    // The result stays empty when the call was not carried out.
    if (!called || !result)
        throw std::runtime_error("the practice's data could not be read");
    return std::move(*result);
}

void InterfaceThreadPracticeData::visit_recent_claims(int days, const std::function<void(const Json&)>& visit)
{
    // The visitor runs where the claims live; it only copies figures out of each claim.
    on_interface_thread([&] {
        m_data->visit_recent_claims(days, visit);
        // std::optional cannot hold void, so this read returns a placeholder value.
        return true;
    });
}

Json InterfaceThreadPracticeData::query_recent_claims(int days)
{
    return on_interface_thread([&] { return m_data->query_recent_claims(days); });
}

Json InterfaceThreadPracticeData::query_by_icd10(const std::string& code, int months)
{
    return on_interface_thread([&] { return m_data->query_by_icd10(code, months); });
}

Json InterfaceThreadPracticeData::query_by_cpt(const std::string& code, int months)
{
    return on_interface_thread([&] { return m_data->query_by_cpt(code, months); });
}

Json InterfaceThreadPracticeData::query_by_patient_name(const std::string& name)
{
    return on_interface_thread([&] { return m_data->query_by_patient_name(name); });
}

Json InterfaceThreadPracticeData::get_claim_statistics()
{
    return on_interface_thread([&] { return m_data->get_claim_statistics(); });
}

Json InterfaceThreadPracticeData::get_all_postings(const std::string& type, int days)
{
    return on_interface_thread([&] { return m_data->get_all_postings(type, days); });
}

Json InterfaceThreadPracticeData::get_ar_aging_data()
{
    return on_interface_thread([&] { return m_data->get_ar_aging_data(); });
}

double InterfaceThreadPracticeData::get_days_in_ar()
{
    return on_interface_thread([&] { return m_data->get_days_in_ar(); });
}

Json InterfaceThreadPracticeData::practice_details()
{
    return on_interface_thread([&] { return m_data->practice_details(); });
}
