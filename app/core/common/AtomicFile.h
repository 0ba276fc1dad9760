#pragma once

#include "common/WriteResult.h"

#include <QString>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

// Replaces a file so that it holds either its old content or the whole new content, never a
// part of it. The bytes go to a temporary file in the same folder; every write, the flush and
// the close are checked (a full disk often shows only there), the file is flushed to disk and
// renamed over the old one, and then the folder is flushed so that a power cut cannot undo the
// rename. The new file is the user's alone (0600) whatever the umask or the old file's mode:
// the one rule that keeps every file the program writes private. When any step fails the old file stays as it was and the answer carries the system's
// reason. Every writer of the application's files goes through here.
//
//     AtomicFile file(path);
//     WriteResult r = file.open();
//     for (...) if (r) r = file.write(piece);
//     if (r) r = file.commit();      // nothing replaced unless commit() answers success
//
// or, for bytes that are already in memory, AtomicFile::replace(path, bytes).
class AtomicFile final {
public:
    explicit AtomicFile(QString path);
    // An uncommitted temporary file is removed; the target is left untouched.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside the target (the folder must exist).
    WriteResult open();
    // Appends bytes. After a failure nothing more is written and commit() answers that failure.
    WriteResult write(std::string_view bytes);
    // Appends many pieces in order, without gathering them into one buffer first.
    WriteResult write(const std::vector<std::string_view>& pieces);
    // Flushes and checks everything, renames the temporary file over the target, flushes the
    // folder. The first failure is answered and the target keeps its old content.
    WriteResult commit();

    // The whole new content in one call.
    static WriteResult replace(const QString& path, std::string_view bytes);

    // The file that commit() put in place, as the system described the temporary file just
    // before the rename (a rename keeps size, modification time and inode). Readers that skip a
    // re-read of an unchanged file compare against this rather than a look after the rename,
    // which could already see another program's file. Absent before a commit, and on Windows.
    // The change time is in it because no other program can set it back: a same-size edit that
    // restores the modification time still moves it.
    struct Status {
        std::int64_t size = 0;
        std::int64_t mtime_ns = 0;
        std::int64_t ctime_ns = 0;
        std::uint64_t inode = 0;
        std::uint64_t device = 0;
        bool operator==(const Status& o) const
        {
            return size == o.size && mtime_ns == o.mtime_ns && ctime_ns == o.ctime_ns && inode == o.inode &&
                device == o.device;
        }
        bool operator!=(const Status& o) const { return !(*this == o); }
    };
    std::optional<Status> committed_status() const { return m_committed; }
#ifndef _WIN32
    static Status status_of(const struct stat& st);
#endif

    // The file a write of `path` replaces: `path` itself, or where its symbolic link points when
    // the link stands in the user's own folder. Empty, with *refusal, for a link in a folder
    // other users can write (never followed).
    static QString target_of(const QString& path, std::string* refusal);

private:
    WriteResult fail(const std::string& reason);
    WriteResult flush_buffer();
    void discard();

    std::string m_refusal;
    QString m_path;
    QString m_temp_path;
    std::string m_buffer;
    WriteResult m_state;
    bool m_open = false;
    std::optional<Status> m_committed;
#ifdef _WIN32
    class QSaveFile* m_file = nullptr;
#else
    int m_fd = -1;
#endif
};
