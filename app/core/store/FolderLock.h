#pragma once

#include <QString>

#include <string>

// Holds a data folder for one process. The lock file in the folder is held with a lock of the
// system (flock on POSIX, an unshared handle on Windows) that ends with the process, so the
// file's content never decides: a lock file left by a process that died, copied or restored
// from another machine, empty or garbled, is simply taken over, while a copy of the program
// that really runs keeps the folder. The file names the holder (process id and host) for people.
class FolderLock final {
public:
    enum class Status { Free, Held, InUse, ReadOnly, DiskFull, Failed };
    struct Outcome {
        Status status = Status::Free;
        std::string reason; // the system's words, when the folder could not be taken
    };

    explicit FolderLock(QString folder);
    ~FolderLock(); // releases and removes the lock file when held
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder (creating it when missing). Held, or why not.
    Outcome acquire();
    void release();
    bool held() const { return m_outcome.status == Status::Held; }
    const Outcome& outcome() const { return m_outcome; }

    // Whether the folder could be taken now, without keeping it. A folder that does not exist
    // yet is Free.
    static Outcome probe(const QString& folder);
    static QString file_name();

    // Who holds the folder, as its lock file names it: process id and host, and the program's
    // name when that process runs on this machine ("veradesk", "veradesk-cli"; empty otherwise).
    struct Holder {
        qint64 pid = 0;
        QString host;
        QString program;
    };
    static Holder holder(const QString& folder);

private:
    Outcome take();

    QString m_folder;
    QString m_path;
    Outcome m_outcome;
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};
