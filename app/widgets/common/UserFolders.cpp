/*
 * Builds the choosers' starting paths, checking the disk on each call, so a Documents folder
 * created meanwhile is picked up.
 */
#include "widgets/common/UserFolders.h"

#include <QDir>
#include <QFileInfo>

QString UserFolders::documents()
{
    const QString documents = QDir::home().filePath(QStringLiteral("Documents"));
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString UserFolders::in_documents(const QString& file_name)
{
    return QDir(documents()).filePath(file_name);
}
