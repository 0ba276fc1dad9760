/*
 * Keeps one progress pointer per thread; each Scope saves the previous pointer and restores it, so
 * scopes can nest.
 */
#include "reports/ReportProgress.h"

namespace {
thread_local ReportProgress* current_progress = nullptr;
} // namespace

ReportProgress* ReportProgress::current()
{
    return current_progress;
}

ReportProgress::Scope::Scope(ReportProgress* progress)
    : m_previous(current_progress)
{
    current_progress = progress;
}

ReportProgress::Scope::~Scope()
{
    current_progress = m_previous;
}
