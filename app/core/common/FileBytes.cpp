/*
 * Loads a file into one growing buffer owned by the object. Each call first drops the previous
 * content, and a failed one leaves the object empty, so pointers from begin() and end() do not
 * outlive the next read.
 */
#include "common/FileBytes.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kPieceBytes = qint64(64) << 20;

} // namespace

bool FileBytes::read(const QString& path, std::string* error)
{
    m_data.reset();
    m_size = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    // The size may change while the file is read (another program writing it): read to the end.
    std::size_t capacity = std::size_t(std::max<qint64>(file.size(), 0)) + 1;
    // The capacity has one byte to spare, so an unchanged 10-byte file gets 11 and reaches the
    // closing zero-byte read without growing.
    m_data.reset(new char[capacity]);
    while (true) {
        if (m_size == capacity) {
            const std::size_t larger = capacity * 2;
            std::unique_ptr<char[]> grown(new char[larger]);
            std::memcpy(grown.get(), m_data.get(), m_size);
            m_data = std::move(grown);
            capacity = larger;
        }
        const qint64 got = file.read(m_data.get() + m_size, std::min<qint64>(qint64(capacity - m_size), kPieceBytes));
        if (got < 0) {
            // Bytes already read are discarded rather than passed off as the whole file.
            if (error)
                *error = file.errorString().toStdString();
            m_data.reset();
            m_size = 0;
            return false;
        }
        if (got == 0)
            return true;
        m_size += std::size_t(got);
    }
}
