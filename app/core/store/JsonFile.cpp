#include "store/JsonFile.h"

#include "store/json/JsonReader.h"
#include "store/json/JsonWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <iostream>

namespace {

std::string local_path(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::string kind_name(JsonFile::Kind kind)
{
    return kind == JsonFile::Kind::List ? "a list" : "an object";
}

} // namespace

JsonFile::JsonFile(QString path, Kind kind, Escape escape)
    : m_path(std::move(path))
    , m_kind(kind)
    , m_escape(escape)
{
}

JsonFile::Signature JsonFile::current_signature() const
{
    Signature s;
#if defined(_WIN32)
    const QFileInfo info(m_path);
    if (!info.exists())
        return s;
    s.exists = true;
    s.size = info.size();
    s.mtime_ns = info.lastModified().toMSecsSinceEpoch() * 1000000;
#else
    struct stat st {};
    if (::stat(local_path(m_path).c_str(), &st) != 0)
        return s;
    s.exists = true;
    s.size = st.st_size;
#if defined(__APPLE__)
    s.mtime_ns = std::int64_t(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
    s.mtime_ns = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    s.inode = st.st_ino;
#endif
    return s;
}

bool JsonFile::is_current() const
{
    return m_synced && current_signature() == m_signature;
}

Json JsonFile::empty() const
{
    return m_kind == Kind::List ? Json::array() : Json::object();
}

Json JsonFile::read()
{
    const Signature before = current_signature();
    m_synced = true;
    m_signature = before;
    m_unreadable = false;
    if (!before.exists)
        return empty();

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::cout << "Error loading " << local_path(m_path) << ": " << file.errorString().toStdString() << std::endl;
        m_unreadable = true;
        m_synced = false; // a passing failure (a file held by another program): try again next time
        return empty();
    }
    const QByteArray bytes = file.readAll();
    file.close();

    Json value;
    try {
        value = JsonReader::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const std::exception& e) {
        std::cout << "Error loading " << local_path(m_path) << ": " << e.what() << std::endl;
        m_unreadable = true;
        return empty();
    }
    const bool right_kind = m_kind == Kind::List ? value.is_array() : value.is_object();
    if (!right_kind) {
        std::cout << "Error loading " << local_path(m_path) << ": the file does not hold " << kind_name(m_kind)
                  << std::endl;
        m_unreadable = true;
        return empty();
    }
    if (m_kind == Kind::List) {
        // Keep the records that can be used; the file itself is kept aside before it is replaced.
        Json kept = Json::array();
        std::size_t dropped = 0;
        for (auto& element : value) {
            if (element.is_object())
                kept.push_back(std::move(element));
            else
                ++dropped;
        }
        if (dropped > 0) {
            std::cout << "Error loading " << local_path(m_path) << ": " << dropped
                      << " element(s) are not objects and were skipped" << std::endl;
            m_unreadable = true;
        }
        return kept;
    }
    return value;
}

std::string JsonFile::serialise(const Json& value) const
{
    return JsonWriter::dump(value, 2, m_escape == Escape::NonAscii);
}

bool JsonFile::copy_aside_unreadable()
{
    if (!m_unreadable || !QFileInfo::exists(m_path))
        return true;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = m_path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::copy(m_path, target))
        return false;
    std::cout << "Kept the unreadable " << local_path(m_path) << " as " << local_path(target) << std::endl;
    return true;
}

bool JsonFile::write(const Json& value)
{
    if (!m_refusal.isEmpty()) {
        m_last_error = m_refusal.toStdString();
        std::cout << "Error saving " << local_path(m_path) << ": " << m_last_error << std::endl;
        m_synced = false;
        return false;
    }
    // Never replace a file that could not be read without keeping it first.
    if (!copy_aside_unreadable()) {
        m_last_error = "the unreadable file could not be kept aside";
        std::cout << "Error saving " << local_path(m_path) << ": " << m_last_error << std::endl;
        m_synced = false;
        return false;
    }

    // The folder may have been removed while the program ran.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok)
        ok = JsonWriter::dump_to(value, 2, m_escape == Escape::NonAscii, [&file](const std::string& piece) {
            return file.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
        });
    if (ok)
        ok = file.commit();
    else
        file.cancelWriting();
    if (!ok) {
        m_last_error = file.errorString().toStdString();
        std::cout << "Error saving " << local_path(m_path) << ": " << m_last_error << std::endl;
        m_synced = false; // memory and disk now differ: the next reload reads the disk again
        return false;
    }
    m_unreadable = false;
    m_last_error.clear();
    m_synced = true;
    m_signature = current_signature();
    return true;
}
