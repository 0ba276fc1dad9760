/*
 * Keeps a data folder for one holder at a time by means of a lock file inside it, and sorts a
 * failure into in use, read-only, disk full or other. acquire() creates the folder and calls the
 * platform's take(), which opens and locks the file and then writes the holder's process id and
 * host name; release() undoes this and also runs on destruction. The lock is the open handle or
 * descriptor, not the file's existence, so a file left behind by a crash does not block the next
 * start. holder() reads the text without locking, and probe() takes the lock briefly to see
 * whether it is free.
 */
#include "store/FolderLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Process id, then host name, one per line: holder() reads them back in this order, so change both
// together.
std::string holder_text()
{
    return std::to_string(QCoreApplication::applicationPid()) + "\n" + QSysInfo::machineHostName().toStdString() +
           "\n";
}

} // namespace

FolderLock::FolderLock(QString folder)
    : m_folder(std::move(folder))
    , m_path(QDir(m_folder).filePath(file_name()))
{
}

FolderLock::~FolderLock()
{
    release();
}

QString FolderLock::file_name()
{
    return QStringLiteral(".veradesk.lock");
}

FolderLock::Outcome FolderLock::acquire()
{
    // A second take() would open the file anew and collide with this object's own lock.
    if (held())
        return m_outcome;
    // The result is not checked: if the folder can't be made, opening the lock file in take()
    // fails and gives the reason.
    QDir().mkpath(m_folder);
    m_outcome = take();
    return m_outcome;
}

FolderLock::Holder FolderLock::holder(const QString& folder)
{
    Holder holder;
    QFile file(QDir(folder).filePath(file_name()));
    if (!file.open(QIODevice::ReadOnly))
        return holder;
    // Text that is not a number gives 0, which skips the program lookup below.
    holder.pid = file.readLine().trimmed().toLongLong();
    holder.host = QString::fromUtf8(file.readLine().trimmed());
    // A process id means something only on its own machine. Without /proc the open fails and the
    // program name stays unset.
    if (holder.pid > 0 && holder.host == QSysInfo::machineHostName()) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(holder.pid));
        if (comm.open(QIODevice::ReadOnly))
            holder.program = QString::fromUtf8(comm.readAll().trimmed());
    }
    return holder;
}

FolderLock::Outcome FolderLock::probe(const QString& folder)
{
    // Checked first because acquire() would create the folder.
    if (!QFileInfo::exists(folder))
        return {};
    FolderLock lock(folder);
    // The lock is dropped when `lock` goes out of scope, so Held is reported as Free.
    Outcome outcome = lock.acquire();
    if (outcome.status == Status::Held)
        outcome.status = Status::Free;
    return outcome;
}

#ifdef _WIN32

namespace {

FolderLock::Outcome outcome_of_error(DWORD error)
{
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    std::string reason(text);
    // System messages end in a line break, which would spoil text built around the reason.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return {FolderLock::Status::InUse, reason};
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return {FolderLock::Status::ReadOnly, reason};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return {FolderLock::Status::DiskFull, reason};
    default: return {FolderLock::Status::Failed, reason};
    }
}

} // namespace

FolderLock::Outcome FolderLock::take()
{
    // No sharing: while this handle is open (it closes when the process ends) nobody else opens it.
    HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(m_path).utf16()),
                                GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return outcome_of_error(GetLastError());
    const std::string text = holder_text();
    DWORD written = 0;
    // The handle starts at offset 0, so SetEndOfFile empties the file and no tail of a longer old
    // text remains.
    if (!SetEndOfFile(handle) || !WriteFile(handle, text.data(), DWORD(text.size()), &written, nullptr) ||
        written != text.size() || !FlushFileBuffers(handle)) {
        // Read before CloseHandle, which may replace the last error.
        const DWORD error = GetLastError();
        CloseHandle(handle);
        return outcome_of_error(error);
    }
    m_handle = handle;
    return {Status::Held, std::string()};
}

void FolderLock::release()
{
    // Without a handle the file may belong to another holder, so it is left alone.
    if (m_handle) {
        CloseHandle(static_cast<HANDLE>(m_handle));
        m_handle = nullptr;
        QFile::remove(m_path);
    }
    m_outcome = Outcome();
}

#else

namespace {

FolderLock::Outcome outcome_of_errno(int error)
{
    std::string reason = std::strerror(error);
    switch (error) {
    case EWOULDBLOCK: return {FolderLock::Status::InUse, reason};
    case EROFS:
    case EACCES:
    case EPERM: return {FolderLock::Status::ReadOnly, reason};
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return {FolderLock::Status::DiskFull, reason};
    default: return {FolderLock::Status::Failed, reason};
    }
}

// Compares device and inode. Say B opens inode 10 while A holds it, A unlinks it and C creates and
// locks inode 11: B's lock on 10 then succeeds too, but the name leads to 11, so B must not count
// as holder. A missing name also answers false.
bool same_file(int fd, const std::string& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

FolderLock::Outcome FolderLock::take()
{
    const std::string path = QFile::encodeName(m_path).toStdString();
    // A holder that is leaving removes the file after we opened it: lock the file that the name
    // points to, or try again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise
        // prolong the lock after this process ends.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return outcome_of_errno(errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return outcome_of_errno(error == EWOULDBLOCK ? EWOULDBLOCK : error);
        }
        if (!same_file(fd, path)) {
            ::close(fd);
            continue;
        }
        const std::string text = holder_text();
        // Emptied only once locked, so a failed attempt never wipes the current holder's text.
        bool written = ::ftruncate(fd, 0) == 0;
        if (written) {
            const ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
            // A short write sets no errno, so it is reported as a full disk.
            if (n >= 0 && n != ssize_t(text.size()))
                errno = ENOSPC;
            written = n == ssize_t(text.size()) && ::fsync(fd) == 0;
        }
        if (!written) {
            const int error = errno;
            ::close(fd);
            return outcome_of_errno(error);
        }
        m_fd = fd;
        return {Status::Held, std::string()};
    }
    return {Status::Failed, "the lock file keeps being replaced"};
}

void FolderLock::release()
{
    if (m_fd >= 0) {
        // Removed while still locked, so no one can take the old file after it is gone.
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_fd);
        m_fd = -1;
    }
    m_outcome = Outcome();
}

#endif
