#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <sys/mount.h>

// A real file system made for one test and removed after it: a tmpfs (nanosecond time stamps),
// or an ext4 on a loop device with 128-byte inodes, whose time stamps are whole seconds as on
// ext3, FAT or many network mounts. Either needs the right to mount (root); mounted() says
// whether it worked and why_not() why not, so a test can skip with the reason.
class ScratchFileSystem final {
public:
    enum class Kind { Tmpfs, Ext4WholeSeconds };

    explicit ScratchFileSystem(Kind kind)
        : m_kind(kind)
    {
        if (!m_dir.isValid() || !m_image_dir.isValid()) {
            m_why = "no temporary folder";
            return;
        }
        const QByteArray target = QFile::encodeName(m_dir.path());
        if (kind == Kind::Tmpfs) {
            m_mounted = ::mount("tmpfs", target.constData(), "tmpfs", 0, "size=16m,mode=0755") == 0;
            if (!m_mounted)
                m_why = std::string("tmpfs: ") + std::strerror(errno);
            return;
        }
        const QString image = QDir(m_image_dir.path()).filePath(QStringLiteral("disk.img"));
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(16) << 20)) {
            m_why = "the disk image could not be made";
            return;
        }
        file.close();
        if (!run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"),
                                               QStringLiteral("128"), image}))
            return;
        m_mounted = run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, m_dir.path()});
    }
    ~ScratchFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    ScratchFileSystem(const ScratchFileSystem&) = delete;
    ScratchFileSystem& operator=(const ScratchFileSystem&) = delete;

    static const char* name(Kind kind) { return kind == Kind::Tmpfs ? "tmpfs" : "ext4, whole-second times"; }
    Kind kind() const { return m_kind; }
    bool mounted() const { return m_mounted; }
    const std::string& why_not() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString file_path(const QString& name) const { return QDir(path()).filePath(name); }

private:
    bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            m_why = (program + QStringLiteral(": ") +
                     QString::fromLocal8Bit(process.readAllStandardError()).trimmed() + process.errorString())
                        .toStdString();
            return false;
        }
        return true;
    }

    Kind m_kind;
    QTemporaryDir m_dir;
    QTemporaryDir m_image_dir;
    bool m_mounted = false;
    std::string m_why;
};
#endif
