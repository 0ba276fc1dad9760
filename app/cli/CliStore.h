#pragma once

#include "store/FolderLock.h"

#include <QString>

#include <memory>

class CliArgs;
struct CliIo;
class Database;

// What every subcommand over a data folder shares: the folder (--data, else the application's
// own), the store opened on it, and the refusal to write while another process (the
// application) holds the folder.
class CliStore final {
public:
    enum class Access {
        Read,  // the folder must exist; works while the application holds it
        Write, // refused while another process holds the folder; creates a missing folder
    };

    // Removes "--data DIR" from args; the application's data folder when absent.
    static QString take_data_dir(CliArgs& args);
    // The store, or null after a message on io.err.
    static std::unique_ptr<Database> open(const QString& data_dir, CliIo& io, Access access);
    // The message a writing command gives while another process holds the folder: the
    // application, another veradesk-cli, or some other process, as the lock file names it.
    static QString in_use_message(const QString& data_dir);
    // Why a writing command cannot work on the folder: held (as above), read-only, its disk
    // full, or the system's reason.
    static QString refusal_message(const QString& data_dir, const FolderLock::Outcome& access);
};
