/*
 * Reads and writes whole files for the store tests, parses them as JSON, and holds back what is
 * printed while a test runs.
 */
#pragma once

#include "common/Json.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <iostream>
#include <sstream>
#include <string>

namespace store_test {

inline void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

inline QByteArray read_file(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline Json read_json(const QString& path)
{
    const QByteArray bytes = read_file(path);
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
}

// Captures what the code under test prints on standard output.
class StdoutCapture {
public:
    StdoutCapture() : m_old(std::cout.rdbuf(m_buffer.rdbuf())) {}
    // Puts the old buffer back before m_buffer is destroyed; std::cout would otherwise go on
    // writing into a dead one.
    ~StdoutCapture() { std::cout.rdbuf(m_old); }
    std::string text() const { return m_buffer.str(); }

private:
    // Has to stay above m_old, whose initialiser already uses this buffer.
    std::ostringstream m_buffer;
    std::streambuf* m_old;
};

} // namespace store_test
