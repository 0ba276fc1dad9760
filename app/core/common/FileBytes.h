#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <string>

// The whole content of a file, read in pieces so that files past 2 GiB (where Qt 5's readAll
// answers nothing) read like any other.
class FileBytes final {
public:
    // False and *error (the system's reason) when the file cannot be opened or read.
    bool read(const QString& path, std::string* error);

    const char* begin() const { return m_data.get(); }
    const char* end() const { return m_data.get() + m_size; }
    std::size_t size() const { return m_size; }

private:
    // Not a std::string: that would fill gigabytes with zeros before reading over them.
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
};
