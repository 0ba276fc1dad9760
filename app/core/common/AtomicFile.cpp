#include "common/AtomicFile.h"

#include "common/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef _WIN32
#include <QSaveFile>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <climits>
#include <unistd.h>
#endif

#include <algorithm>

namespace {

// Pieces are gathered up to this size before they go to the system, so many small pieces cost
// few system calls.
constexpr std::size_t kBufferBytes = 1 << 20;

#ifndef _WIN32
// Reads errno, so it must run before any other system call. Callers pass its result to fail(),
// which means the text is made before discard() closes and unlinks.
std::string system_reason()
{
    return std::strerror(errno);
}

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Writes all the bytes or answers false with errno set. A short write is continued: if 4 of 10
// bytes went out, the next call starts at byte 4 with 6 left.
bool write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // One call writes at most about 2 GiB on Linux; larger contents take several.
        const ssize_t written = ::write(fd, data, std::min<std::size_t>(size, std::size_t(1) << 30));
        if (written < 0) {
            // The call was interrupted before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        // Without this a write that makes no progress would loop forever. It leaves errno unset,
        // so a reason is supplied for system_reason().
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

std::int64_t nanoseconds(const struct timespec& t)
{
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Makes a finished rename durable. File systems that cannot flush a folder say so with EINVAL;
// nothing more can be done there, and the rename itself has happened.
bool flush_folder(const QString& folder)
{
    const int fd = ::open(native(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int rc;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return rc == 0 || errno == EINVAL || errno == ENOTSUP;
}
#endif

#ifndef _WIN32
// A folder where someone other than this user (and the system) may create or rename entries:
// a link found there may have been planted by them.
bool others_can_write(const QString& folder)
{
    struct stat st {};
    if (::stat(native(folder).c_str(), &st) != 0)
        return true;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_uid != ::geteuid() && st.st_uid != 0);
}
#endif

} // namespace

// A symbolic link in the user's own folder is followed, so the file it points to is replaced
// and the link stays (the user's own choice). A link in a folder others can write is never
// followed: it is refused, since whoever planted it would choose which file is replaced.
QString AtomicFile::target_of(const QString& path, std::string* refusal)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
#ifndef _WIN32
    if (others_can_write(info.absolutePath())) {
        if (refusal)
            *refusal = "it is a symbolic link in a folder other users can write, and is not followed";
        return QString();
    }
#endif
    return info.symLinkTarget();
}

AtomicFile::AtomicFile(QString path)
    : m_path(target_of(path, &m_refusal))
{
}

AtomicFile::~AtomicFile()
{
    // After a successful commit the temporary name is already cleared, so this removes nothing.
    discard();
}

WriteResult AtomicFile::fail(const std::string& reason)
{
    // Only the first failure is recorded; a later one, often just its consequence, does not
    // replace it.
    if (m_state)
        m_state = WriteResult::failure(reason);
    discard();
    return m_state;
}

#ifdef _WIN32

WriteResult AtomicFile::open()
{
    m_file = new QSaveFile(m_path);
    if (!m_file->open(QIODevice::WriteOnly))
        return fail(m_file->errorString().toStdString());
    m_open = true;
    m_state = WriteResult::success();
    return m_state;
}

WriteResult AtomicFile::flush_buffer()
{
    if (m_buffer.empty() || !m_state)
        return m_state;
    const qint64 size = qint64(m_buffer.size());
    // A short write counts as a failure here and is not continued.
    if (m_file->write(m_buffer.data(), size) != size)
        return fail(m_file->errorString().toStdString());
    m_buffer.clear();
    return m_state;
}

WriteResult AtomicFile::commit()
{
    // Committing without an open file never answers success; an earlier failure is repeated
    // instead.
    if (!m_open)
        return m_state ? WriteResult::failure("the file was not opened") : m_state;
    if (!flush_buffer())
        return m_state;
    // QSaveFile::commit() does not look at errors that surface only when its buffer is flushed.
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError)
        return fail(m_file->errorString().toStdString());
    if (!m_file->commit())
        return fail(m_file->errorString().toStdString());
    delete m_file;
    m_file = nullptr;
    m_open = false;
    return m_state;
}

void AtomicFile::discard()
{
    if (m_file) {
        m_file->cancelWriting();
        delete m_file;
        m_file = nullptr;
    }
    m_open = false;
    m_buffer.clear();
}

#else

WriteResult AtomicFile::open()
{
    m_state = WriteResult::success();
    if (m_path.isEmpty())
        return fail(m_refusal);
    const QFileInfo target(m_path);
    const QString folder = target.absolutePath();
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temp_path = QDir(folder).filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".tmp-") +
                                            QString::number(QRandomGenerator::global()->generate64(), 36));
        m_fd = ::open(native(m_temp_path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const std::string reason = system_reason();
        m_temp_path.clear();
        return fail(reason);
    }
    m_open = true;
    // Whatever the umask or the old file's mode: what the program writes is the user's alone.
    if (::fchmod(m_fd, PrivateFiles::kFileMode) != 0)
        return fail(system_reason() + " (the file could not be made private)");
    return m_state;
}

WriteResult AtomicFile::flush_buffer()
{
    if (m_buffer.empty() || !m_state)
        return m_state;
    if (!write_all(m_fd, m_buffer.data(), m_buffer.size()))
        return fail(system_reason());
    m_buffer.clear();
    return m_state;
}

WriteResult AtomicFile::commit()
{
    if (!m_open)
        return m_state ? WriteResult::failure("the file was not opened") : m_state;
    if (!flush_buffer())
        return m_state;
    int rc;
    do
        rc = ::fsync(m_fd);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return fail(system_reason());
    // A second descriptor outlives the checked close, so that the file put in place is described
    // after the rename (which changes its change time) without looking it up by name, where
    // another program's file could already stand.
    const int kept = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    rc = ::close(m_fd);
    m_fd = -1;
    if (rc != 0 && errno != EINTR) {
        const std::string reason = system_reason();
        if (kept >= 0)
            ::close(kept);
        return fail(reason);
    }
    if (::rename(native(m_temp_path).c_str(), native(m_path).c_str()) != 0) {
        const std::string reason = system_reason();
        if (kept >= 0)
            ::close(kept);
        return fail(reason);
    }
    struct stat written {};
    if (kept >= 0 && ::fstat(kept, &written) == 0)
        m_committed = status_of(written);
    if (kept >= 0)
        ::close(kept);
    m_temp_path.clear();
    m_open = false;
    if (!flush_folder(QFileInfo(m_path).absolutePath()))
        m_state = WriteResult::failure(system_reason() + " (the folder could not be flushed to disk)");
    return m_state;
}

// Leaves m_state alone, so the recorded failure is still answered by later calls.
void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp_path.isEmpty()) {
        ::unlink(native(m_temp_path).c_str());
        m_temp_path.clear();
    }
    m_open = false;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
}

#endif

WriteResult AtomicFile::write(std::string_view bytes)
{
    if (!m_state)
        return m_state;
    if (!m_open)
        return fail("the file was not opened");
    // The buffer never grows past its limit: with 1,000,000 bytes held, 100,000 more would exceed
    // 1,048,576, so the held bytes go out first and the new ones start an empty buffer.
    if (m_buffer.size() + bytes.size() > kBufferBytes) {
        if (!flush_buffer())
            return m_state;
        // A piece as large as the buffer gains nothing from being copied. The buffer was flushed
        // just above, so the order of the bytes is kept.
        if (bytes.size() >= kBufferBytes) {
#ifdef _WIN32
            m_buffer.assign(bytes.data(), bytes.size());
            return flush_buffer();
#else
            if (!write_all(m_fd, bytes.data(), bytes.size()))
                return fail(system_reason());
            return m_state;
#endif
        }
    }
    if (m_buffer.capacity() < kBufferBytes)
        m_buffer.reserve(kBufferBytes);
    m_buffer.append(bytes.data(), bytes.size());
    return m_state;
}

WriteResult AtomicFile::write(const std::vector<std::string_view>& pieces)
{
#ifdef _WIN32
    for (const std::string_view piece : pieces)
        if (!write(piece))
            break;
    return m_state;
#else
    if (!m_state)
        return m_state;
    if (!m_open)
        return fail("the file was not opened");
    if (!flush_buffer())
        return m_state;
    // Handed to the system in batches of whole pieces; a short write finishes its batch piece
    // by piece.
    constexpr std::size_t kBatch = IOV_MAX < 1024 ? IOV_MAX : 1024;
    std::vector<iovec> batch;
    batch.reserve(kBatch);
    for (std::size_t at = 0; at < pieces.size();) {
        batch.clear();
        std::size_t bytes = 0;
        for (; at < pieces.size() && batch.size() < kBatch; ++at) {
            if (pieces[at].empty())
                continue;
            batch.push_back({const_cast<char*>(pieces[at].data()), pieces[at].size()});
            bytes += pieces[at].size();
        }
        if (batch.empty())
            continue;
        ssize_t written;
        do
            written = ::writev(m_fd, batch.data(), int(batch.size()));
        while (written < 0 && errno == EINTR);
        if (written < 0)
            return fail(system_reason());
        if (std::size_t(written) == bytes)
            continue;
        std::size_t done = std::size_t(written);
        for (const iovec& piece : batch) {
            if (done >= piece.iov_len) {
                done -= piece.iov_len;
                continue;
            }
            if (!write_all(m_fd, static_cast<const char*>(piece.iov_base) + done, piece.iov_len - done))
                return fail(system_reason());
            done = 0;
        }
    }
    return m_state;
#endif
}

#ifndef _WIN32
AtomicFile::Status AtomicFile::status_of(const struct stat& st)
{
#if defined(__APPLE__)
    return Status{std::int64_t(st.st_size), nanoseconds(st.st_mtimespec), nanoseconds(st.st_ctimespec),
                  std::uint64_t(st.st_ino), std::uint64_t(st.st_dev)};
#else
    return Status{std::int64_t(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim), std::uint64_t(st.st_ino),
                  std::uint64_t(st.st_dev)};
#endif
}
#endif

// When a step fails, the later ones are skipped and the first reason is returned.
WriteResult AtomicFile::replace(const QString& path, std::string_view bytes)
{
    AtomicFile file(path);
    WriteResult result = file.open();
    if (result)
        result = file.write(bytes);
    if (result)
        result = file.commit();
    return result;
}
