/*
 * Saves text through an atomic replace, turning each "\n" into "\r\n" on Windows first, so callers
 * pass bare "\n" line ends.
 */
#include "common/TextFile.h"

#include "common/AtomicFile.h"

bool TextFile::save(const QString& path, const std::string& text, QString* error)
{
#ifdef _WIN32
    // Text on Windows: line ends as the platform writes them.
    std::string platform_text;
    // Leaves room for about one added "\r" per 40 characters; more only costs a reallocation.
    platform_text.reserve(text.size() + text.size() / 40);
    for (char c : text) {
        if (c == '\n')
            platform_text += '\r';
        platform_text += c;
    }
    const WriteResult written = AtomicFile::replace(path, platform_text);
#else
    const WriteResult written = AtomicFile::replace(path, text);
#endif
    if (!written && error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, QString::fromStdString(written.reason));
    return bool(written);
}
