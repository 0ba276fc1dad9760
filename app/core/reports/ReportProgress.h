#pragma once

#include <atomic>
#include <cstddef>

// How far a report being written has got, and whether it is to stop: the thread writing it
// sets one for itself (Scope), the page layer reports each block it has laid out and stops at
// the next block once cancel() is called from any thread.
class ReportProgress final {
public:
    // Thousandths of the report's blocks laid out.
    int permille() const { return m_permille.load(); }
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled.load(); }
    void set_done(std::size_t done, std::size_t total)
    {
        m_permille = total ? int(done * 1000 / total) : 1000;
    }

    // The progress of the report written on this thread, null when nobody asked.
    static ReportProgress* current();

    // Makes `progress` the current thread's for its lifetime.
    class Scope final {
    public:
        explicit Scope(ReportProgress* progress);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReportProgress* m_previous;
    };

private:
    std::atomic<int> m_permille{0};
    std::atomic<bool> m_cancelled{false};
};
