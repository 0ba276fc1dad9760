#pragma once

#include <QString>
#include <QStringList>

#include <string>

// Patient data is the user's alone: the data folder and its subfolders are 0700, every file the
// program writes that holds patient data is 0600, whatever the umask. AtomicFile applies the file
// mode to everything it writes; writers that cannot go through it (a PDF painter, a copy) call
// make_private() on what they wrote. On Windows these are no-ops (the profile folder's access
// list already keeps other users out).
class PrivateFiles final {
public:
    static constexpr unsigned kFileMode = 0600;
    static constexpr unsigned kFolderMode = 0700;

    // Creates the folder and any missing parents, each of them 0700. A folder that exists is left
    // as it is (it may be the user's own, such as Documents: the data folder is narrowed by
    // narrow_tree() at its opening). False and *error when it cannot be made.
    static bool make_folder(const QString& folder, std::string* error = nullptr);
    // Narrows a file (never following a symbolic link) to 0600; a missing file is created empty
    // with that mode first, so that a writer that opens it by name (a PDF printer) fills a file
    // that was never readable by others.
    static bool make_private(const QString& file, std::string* error = nullptr);
    // Narrows every folder (to 0700 at most) and file (no access for group and others) under
    // `folder`, the folder included; symbolic links inside are not followed. Answers one line per
    // entry that could not be narrowed ("path: reason"), empty when all is private.
    static QStringList narrow_tree(const QString& folder);
    // One message for the user about narrow_tree()'s failures, or empty.
    static QString warning_for(const QString& folder, const QStringList& failures);
};
