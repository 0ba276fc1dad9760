#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>



#include <cerrno>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <sys/mount.h>

// A real, small file system for tests of failing saves: a 2 MB tmpfs mounted at a temporary
// folder for the life of the object, where the machine allows it (as root, or with the right
// to mount); mounted() says whether it is, why_not() why not.
class SmallDisk final {
public:
    SmallDisk()
    {
        m_mounted = m_dir.isValid() &&
                    ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=2m") == 0;
        if (!m_mounted)
            m_why = std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& why_not() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString file_path(const QString& name) const { return QDir(path()).filePath(name); }

    // Fills every free block with a file of its own; free() gives the room back.
    bool fill() const
    {
        QFile filler(file_path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1 && filler.flush()) {
        }
        return true;
    }
    void free() const { QFile::remove(file_path(QStringLiteral("filler"))); }

    bool remount_read_only() const
    {
        return ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=2m") ==
               0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    std::string m_why;
};
#endif
