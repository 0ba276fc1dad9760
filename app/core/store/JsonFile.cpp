#include "store/JsonFile.h"

#include "common/AtomicFile.h"
#include "common/ByteChecksum.h"
#include "common/FileBytes.h"
#include "common/PrivateFiles.h"

#include "store/CopyCheck.h"
#include "store/ListPlaces.h"
#include "store/json/JsonReader.h"
#include "store/json/JsonWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// What stands before element i of a list the writer writes with an indent of 2.
std::string_view separator(std::size_t index)
{
    return index == 0 ? std::string_view("\n  ") : std::string_view(",\n  ");
}

// The old file's bytes, read a window at a time while the new file is written, through one
// descriptor whose signature is checked: the bytes read are the file the places belong to.
class OldText final {
public:
    explicit OldText(const QString& path)
        : m_path(local_path(path))
    {
    }
    ~OldText()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OldText(const OldText&) = delete;
    OldText& operator=(const OldText&) = delete;
    bool open()
    {
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        return m_fd >= 0;
    }
    int fd() const { return m_fd; }
    // Bytes [offset, offset + size) into `into`; false when they cannot all be read.
    bool read(std::size_t offset, std::size_t size, std::string& into)
    {
        into.resize(size);
        for (std::size_t done = 0; done < size;) {
            const ssize_t got = ::pread(m_fd, &into[done], size - done, off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += std::size_t(got);
        }
        return true;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

// Old-file bytes are read this many at a time: a few system calls for a year of claims, and
// little memory.
constexpr std::size_t kWindowBytes = 4 << 20;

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
    struct stat st {};
    if (::stat(local_path(m_path).c_str(), &st) != 0)
        return s;
    s.exists = true;
    s.status = AtomicFile::status_of(st);
    return s;
}

JsonFile::Signature JsonFile::signature_of(int fd)
{
    Signature s;
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return s;
    s.exists = true;
    s.status = AtomicFile::status_of(st);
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

Json JsonFile::read(ListPlaces* places)
{
    const Signature before = current_signature();
    m_synced = true;
    m_known = true;
    m_signature = before;
    m_unreadable = false;
    m_read_failure.clear();
    ++m_generation;
    if (places)
        places->assign({}, m_generation);
    if (!before.exists) {
        // Missing is an empty file; any other reason the name cannot be looked at (a loop of
        // links, an input/output error) is a file that cannot be read.
        struct stat st {};
        if (::stat(local_path(m_path).c_str(), &st) != 0 && errno != ENOENT) {
            m_read_failure = std::strerror(errno);
            m_synced = false;
            std::cout << "Error loading " << local_path(m_path) << ": " << m_read_failure << std::endl;
        }
        return empty();
    }

    const bool note_places = places && m_kind == Kind::List && m_escape == Escape::None;
    std::vector<JsonReader::Place> found;
    Json value;
    // A list is read in pieces; anything it cannot read so is read whole, for its fault.
    bool read = false;
    if (m_kind == Kind::List) {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            // The signature of the file opened, not of whatever the name shows a moment later.
            m_signature = signature_of(file.handle());
            const auto source = [&](char* into, std::size_t room) { return std::ptrdiff_t(file.read(into, qint64(room))); };
            if (auto list = JsonReader::parse_list(source, note_places ? &found : nullptr)) {
                value = std::move(*list);
                read = true;
            }
        }
    }
    if (!read) {
        FileBytes bytes;
        std::string reason;
        if (!bytes.read(m_path, &reason)) {
            std::cout << "Error loading " << local_path(m_path) << ": " << reason << std::endl;
            // Not bad content but a file that cannot be read: what it holds is unknown, so it is
            // never replaced (a write would drop everything in it). Tried again at the next read.
            m_read_failure = reason.empty() ? std::string("the file could not be read") : reason;
            m_synced = false;
            return empty();
        }
        try {
            value = JsonReader::parse(bytes.begin(), bytes.end(), note_places ? &found : nullptr);
        } catch (const std::exception& e) {
            std::cout << "Error loading " << local_path(m_path) << ": " << e.what() << std::endl;
            m_unreadable = true;
            return empty();
        }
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
        if (found.size() != value.size())
            found.clear();
        Json kept = Json::array();
        std::size_t dropped = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i].is_object()) {
                if (!found.empty())
                    found[kept.size()] = found[i];
                kept.push_back(std::move(value[i]));
            } else {
                ++dropped;
            }
        }
        if (!found.empty())
            found.resize(kept.size());
        if (places)
            places->assign(std::move(found), m_generation);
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
    (void)PrivateFiles::make_private(target);
    std::cout << "Kept the unreadable " << local_path(m_path) << " as " << local_path(target) << std::endl;
    m_unreadable = false; // kept once: a write tried again does not keep it twice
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

WriteResult JsonFile::write_list(const Json& list, ListPlaces& places)
{
    std::vector<JsonReader::Place> written;
    const bool trusted = m_escape == Escape::None && places.generation() == m_generation &&
        places.size() <= list.size() && is_current();
    bool stale = false;
    WriteResult result = WriteResult::failure("not written");
    if (trusted)
        result = try_replace([&](AtomicFile& file) { return produce_list(file, list, &places, written, &stale); });
    // Without trusted places, or when the old file changed under the copy: every element from memory.
    if (!trusted || stale) {
        written.clear();
        result = try_replace([&](AtomicFile& file) { return produce_list(file, list, nullptr, written, nullptr); });
    }
    if (!result)
        return refuse(result.reason);
    places.assign(std::move(written), m_generation);
    return result;
}

WriteResult JsonFile::produce_list(AtomicFile& file, const Json& list, const ListPlaces* reuse,
                                   std::vector<JsonReader::Place>& written, bool* stale) const
{
    const bool ascii = m_escape == Escape::NonAscii;
    const std::size_t n = list.is_array() ? list.size() : 0;
    if (n == 0)
        return file.write(std::string_view("[]"));
    written.reserve(n);
    std::size_t at = 0; // bytes of the new file so far
    WriteResult result = file.write(std::string_view("["));
    at += 1;

    OldText old(m_path);
    bool old_open = false;
    const auto old_is_gone = [&](const char* why) {
        *stale = true;
        return WriteResult::failure(why);
    };
    // Two windows: the checker reads one while the next is read into the other.
    std::string windows[2];
    std::size_t window_count = 0;
    CopyCheck checks;
    std::vector<std::string_view> pieces;
    for (std::size_t i = 0; i < n && result;) {
        if (!reuse || !reuse->reusable(i)) {
            const std::string text = JsonWriter::dump_nested(list[i], 2, ascii, 1);
            const std::string_view before = separator(i);
            at += before.size();
            written.push_back({at, text.size(), true, ByteChecksum::of(text)});
            at += text.size();
            result = file.write(before);
            if (result)
                result = file.write(text);
            ++i;
            continue;
        }
        if (!old_open) {
            // Opened, then checked: the file opened is the one the places belong to.
            if (!old.open() || signature_of(old.fd()) != m_signature)
                return old_is_gone("the file changed since it was read");
            old_open = true;
        }
        // A run of unchanged elements that lie within one window of the old file.
        const std::size_t from = (*reuse)[i].offset;
        std::size_t end = i + 1;
        while (end < n && reuse->reusable(end) && (*reuse)[end].offset >= (*reuse)[end - 1].offset + (*reuse)[end - 1].size &&
               (*reuse)[end].offset + (*reuse)[end].size - from <= kWindowBytes)
            ++end;
        const std::size_t to = (*reuse)[end - 1].offset + (*reuse)[end - 1].size;
        std::string& window = windows[window_count % 2];
        if (window_count >= 2)
            checks.wait_for(window_count - 2); // the checker is done with this window's last bytes
        if (!old.read(from, to - from, window))
            return old_is_gone("the file could not be read again");
        pieces.clear();
        std::vector<CopyCheck::Piece> to_check;
        to_check.reserve(end - i);
        for (std::size_t k = i; k < end; ++k) {
            const JsonReader::Place& place = (*reuse)[k];
            const std::string_view element(window.data() + (place.offset - from), place.size);
            // Only bytes proven to be the ones read or written are kept: an edit in place that
            // kept the size and the times is caught here (the separators at once, the checksum
            // before the commit), and everything is serialised instead.
            if (element.empty() || element.front() != '{' || element.back() != '}')
                return old_is_gone("the file's claims are not where they were");
            to_check.push_back({place.offset - from, place.size, place.checksum});
            const std::string_view before = separator(k);
            at += before.size();
            written.push_back({at, element.size(), true, place.checksum});
            at += element.size();
            // Where the old file already holds this separator before the element, the two go
            // out with the previous element as one piece: a window is mostly one write.
            const char* previous_end = pieces.empty() ? nullptr : pieces.back().data() + pieces.back().size();
            if (previous_end && previous_end + before.size() == element.data() &&
                std::string_view(previous_end, before.size()) == before) {
                pieces.back() = std::string_view(pieces.back().data(), pieces.back().size() + before.size() + element.size());
                continue;
            }
            pieces.push_back(before);
            pieces.push_back(element);
        }
        checks.check(window.data(), std::move(to_check));
        ++window_count;
        result = file.write(pieces);
        i = end;
    }
    if (result && window_count > 0 && !checks.all_matched())
        return old_is_gone("the file's claims are not the ones it held");
    if (result)
        result = file.write(std::string_view("\n]"));
    // A change in place while the copy ran (the size or time moved) voids what was copied.
    if (result && old_open && signature_of(old.fd()) != m_signature)
        return old_is_gone("the file changed while it was saved");
    return result;
}

WriteResult JsonFile::replace_with(const Producer& produce)
{
    WriteResult result = try_replace(produce);
    if (!result)
        return refuse(result.reason);
    return result;
}

WriteResult JsonFile::try_replace(const Producer& produce)
{
    if (!m_refusal.isEmpty())
        return WriteResult::failure(m_refusal.toStdString());
    if (!m_read_failure.empty())
        return WriteResult::failure("the file could not be read (" + m_read_failure +
                                    "), so it is not replaced until it can be read");
    // Another program's change since this object read or wrote the file is never overwritten.
    if (m_known && current_signature() != m_signature)
        return WriteResult::failure("another program changed the file since it was read; it was read again, "
                                    "make the change once more");
    // Never replace a file that could not be used without keeping it first.
    if (!copy_aside_unreadable())
        return WriteResult::failure("the unreadable file could not be kept aside");

    // The folder may have been removed while the program ran.
    (void)PrivateFiles::make_folder(QFileInfo(m_path).absolutePath());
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
        return result;
    m_unreadable = false;
    m_synced = true;
    m_known = true;
    if (const auto written = file.committed_status())
        m_signature = Signature{true, *written};
    else
        m_signature = current_signature();
    ++m_generation;
    return result;
}
