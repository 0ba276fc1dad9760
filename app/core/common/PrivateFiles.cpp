#include "common/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Narrows the entry `name` of the open folder `dir_fd` without following a link; recurses into
// folders. Failures are added as "path: reason".
void narrow_entry(int dir_fd, const char* name, const QString& path, QStringList& failures, int depth)
{
    struct stat st {};
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            failures << path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (S_ISLNK(st.st_mode))
        return; // what a link points to is outside the folder: not ours to change
    const bool folder = S_ISDIR(st.st_mode);
    // Group and others lose every right; the owner keeps what it had.
    const mode_t wanted = st.st_mode & 0700;
    if ((st.st_mode & 07777) != wanted && ::fchmodat(dir_fd, name, wanted, 0) != 0)
        failures << path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    if (!folder || depth > 32)
        return;
    const int fd = ::openat(dir_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        failures << path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        narrow_entry(::dirfd(listing), entry->d_name, QDir(path).filePath(QFile::decodeName(entry->d_name)), failures,
                     depth + 1);
    }
    ::closedir(listing);
}
#endif

} // namespace

bool PrivateFiles::make_folder(const QString& folder, std::string* error)
{
#ifdef _WIN32
    if (QDir().mkpath(folder))
        return true;
    if (error)
        *error = "the folder could not be created";
    return false;
#else
    // Missing parents first, each created 0700 (mkdir's mode, narrowed by the umask only).
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList missing;
    for (QString at = absolute; !QFileInfo(at).exists() && !QFileInfo(at).isSymLink(); at = QFileInfo(at).absolutePath()) {
        missing.prepend(at);
        if (QFileInfo(at).absolutePath() == at)
            break;
    }
    for (const QString& part : missing) {
        if (::mkdir(native(part).c_str(), kFolderMode) != 0 && errno != EEXIST)
            return fail(error, std::strerror(errno));
        if (::chmod(native(part).c_str(), kFolderMode) != 0)
            return fail(error, std::strerror(errno));
    }
    // `folder` itself may be a link the user made (followed: it is their choice).
    struct stat st {};
    if (::stat(native(absolute).c_str(), &st) != 0)
        return fail(error, std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return fail(error, "it is not a folder");
    return true;
#endif
}

bool PrivateFiles::make_private(const QString& file, std::string* error)
{
#ifdef _WIN32
    Q_UNUSED(file);
    Q_UNUSED(error);
    return true;
#else
    // An existing file is only looked at (it may be read-only to its owner); a missing one is
    // created empty, never through a link.
    int fd = ::open(native(file).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(native(file).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0)
        return fail(error, std::strerror(errno));
    const int rc = ::fchmod(fd, kFileMode);
    const int saved = errno;
    ::close(fd);
    return rc == 0 || fail(error, std::strerror(saved));
#endif
}

QStringList PrivateFiles::narrow_tree(const QString& folder)
{
    QStringList failures;
#ifndef _WIN32
    // The folder itself may be the user's own link (followed); entries inside are not.
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    if (resolved.isEmpty())
        return failures;
    const QFileInfo info(resolved);
    const int parent = ::open(native(info.absolutePath()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        failures << folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return failures;
    }
    narrow_entry(parent, native(info.fileName()).c_str(), folder, failures, 0);
    ::close(parent);
#else
    Q_UNUSED(folder);
#endif
    return failures;
}

QString PrivateFiles::warning_for(const QString& folder, const QStringList& failures)
{
    if (failures.isEmpty())
        return QString();
    QString text = QStringLiteral("Some files in the data folder %1 could not be made private to you, so other users of "
                                  "this computer may be able to read them:")
                       .arg(QDir::toNativeSeparators(folder));
    constexpr int kShown = 10;
    for (int i = 0; i < failures.size() && i < kShown; ++i)
        text += QStringLiteral("\n  ") + failures[i];
    if (failures.size() > kShown)
        text += QStringLiteral("\n  ... and %1 more").arg(failures.size() - kShown);
    return text;
}
