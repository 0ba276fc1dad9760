#include "store/JsonFile.h"

#include "common/AtomicFile.h"
#include "common/FileBytes.h"

#include "store/json/JsonReader.h"
#include "store/json/JsonWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

    FileBytes bytes;
    std::string reason;
    if (!bytes.read(m_path, &reason)) {
        std::cout << "Error loading " << local_path(m_path) << ": " << reason << std::endl;
        m_unreadable = true;
        m_synced = false; // a passing failure (a file held by another program): try again next time
        return empty();
    }

    Json value;
    try {
        value = JsonReader::parse(bytes.begin(), bytes.end());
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

WriteResult JsonFile::refuse(const std::string& reason)
{
    std::cout << "Error saving " << local_path(m_path) << ": " << reason << std::endl;
    m_synced = false; // memory and disk now differ: the next reload reads the disk again
    return WriteResult::failure(reason);
}

WriteResult JsonFile::write(const Json& value)
{
    return replace_with([&](AtomicFile& file) {
        WriteResult result;
        if (!JsonWriter::dump_to(value, 2, m_escape == Escape::NonAscii, [&](const std::string& piece) {
                result = file.write(piece);
                return bool(result);
            }) && result)
            result = WriteResult::failure("the text could not be produced");
        return result;
    });
}

WriteResult JsonFile::write_list(const std::vector<std::string>& element_texts)
{
    return replace_with([&](AtomicFile& file) {
        if (element_texts.empty())
            return file.write(std::string_view("[]"));
        std::vector<std::string_view> pieces;
        pieces.reserve(element_texts.size() * 2 + 2);
        pieces.emplace_back("[");
        for (std::size_t i = 0; i < element_texts.size(); ++i) {
            pieces.emplace_back(i == 0 ? "\n  " : ",\n  ");
            pieces.emplace_back(element_texts[i]);
        }
        pieces.emplace_back("\n]");
        return file.write(pieces);
    });
}

WriteResult JsonFile::replace_with(const std::function<WriteResult(AtomicFile&)>& produce)
{
    if (!m_refusal.isEmpty())
        return refuse(m_refusal.toStdString());
    // Never replace a file that could not be read without keeping it first.
    if (!copy_aside_unreadable())
        return refuse("the unreadable file could not be kept aside");

    // The folder may have been removed while the program ran.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    AtomicFile file(m_path);
    WriteResult result = file.open();
    try {
        if (result)
            result = produce(file);
    } catch (const std::exception& e) {
        result = WriteResult::failure(e.what());
    }
    if (result)
        result = file.commit();
    if (!result)
        return refuse(result.reason);
    m_unreadable = false;
    m_synced = true;
    m_signature = current_signature();
    return result;
}
