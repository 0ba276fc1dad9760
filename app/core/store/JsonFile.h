#pragma once

#include "common/AtomicFile.h"
#include "common/Json.h"
#include "common/WriteResult.h"
#include "store/json/JsonReader.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ListPlaces;

// One JSON file of the store. Reads parse the file; writes replace it atomically (temporary
// file, flush to disk, rename). The file's signature (size, modification and change time, inode)
// is remembered at each successful read or write, so callers can skip parsing a file that has not
// changed. A file whose content could not be used is copied aside before the next write replaces
// it; a file that could not be read at all (an input/output error) is never replaced: writes are
// refused until a read succeeds. A file another program changed since it was read or written is
// never overwritten: the write is refused with that reason.
class JsonFile final {
public:
    enum class Kind { List, Object };
    enum class Escape { None, NonAscii };

    JsonFile(QString path, Kind kind, Escape escape = Escape::None);

    const QString& path() const { return m_path; }

    // True when the file is exactly as this object last read or wrote it.
    bool is_current() const;
    // Parses the file. Missing: the empty default, silently. Unreadable, not JSON, of the wrong
    // kind or (for lists) holding elements that are not objects: "Error loading {path}: {e}" on
    // standard output and the default (for lists, the object elements that could be kept).
    // With `places`, a list file whose non-ASCII text is kept as it is also notes where each
    // element it answers stands in the file (none when the read failed).
    Json read(ListPlaces* places = nullptr);
    // Replaces the file atomically. On failure: "Error saving {path}: {e}" on standard output,
    // the old file left as it was, and the system's reason in the answer.
    WriteResult write(const Json& value);
    // Replaces a list file with `list`, the same bytes as write() of it: elements that `places`
    // (from this file's last read or write) marks reusable are copied from the old file,
    // the others serialised. The old file is trusted only while it is exactly as this object
    // last read or wrote it; otherwise every element is serialised. On success `places` holds
    // the new file's places.
    WriteResult write_list(const Json& list, ListPlaces& places);
    // Memory no longer matches the file (a change that was not written): the next reload reads it.
    void forget_sync() { m_synced = false; }
    // Refuses every write with this reason (the data folder belongs to another process).
    void refuse_writes(const QString& reason) { m_refusal = reason; }
    // Why the last read could not read the file at all (empty when it could, or it was missing
    // or only its content was bad). Writes are refused while it is set.
    const std::string& read_failure() const { return m_read_failure; }

    // The serialised text as the store writes it.
    std::string serialise(const Json& value) const;

private:
    struct Signature {
        bool exists = false;
        AtomicFile::Status status;
        bool operator==(const Signature& o) const { return exists == o.exists && (!exists || status == o.status); }
        bool operator!=(const Signature& o) const { return !(*this == o); }
    };
    Signature current_signature() const;
    static Signature signature_of(int fd);
    Json empty() const;
    bool copy_aside_unreadable();
    WriteResult refuse(const std::string& reason);
    using Producer = std::function<WriteResult(AtomicFile&)>;
    WriteResult replace_with(const Producer& produce);
    // replace_with() without the failure's report, so that a write can be tried again.
    WriteResult try_replace(const Producer& produce);
    // Writes `list` into `file`; elements reusable in `reuse` (null: none) are copied from the
    // old file. Sets *stale when the old file proved not to be the one the places belong to.
    WriteResult produce_list(AtomicFile& file, const Json& list, const ListPlaces* reuse,
                             std::vector<JsonReader::Place>& written, bool* stale) const;

    QString m_path;
    Kind m_kind;
    Escape m_escape;
    QString m_refusal;
    bool m_synced = false;
    bool m_unreadable = false;
    std::string m_read_failure;
    // Whether m_signature describes a read or write of this object (a file never read is
    // replaced as asked).
    bool m_known = false;
    Signature m_signature;
    // Counts this object's reads and writes, so places noted at one are never used after another.
    std::uint64_t m_generation = 1;
};
