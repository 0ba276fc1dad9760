#pragma once

#include <QString>

// Where file choosers start. The application runs with its own folder as the working folder, so a
// bare proposed file name would open the chooser (and save) beside the executable; every chooser
// proposes a path in the user's documents instead.
class UserFolders final {
public:
    // The Documents folder under the home folder, or the home folder when there is none.
    static QString documents();
    // file_name inside documents().
    static QString in_documents(const QString& file_name);
};
