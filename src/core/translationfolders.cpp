#include "translationfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString &subFolder()
{
    static const QString path = QStringLiteral("/lumaris/translations");
    return path;
}

} // namespace

QString TranslationFolders::userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + subFolder();
}

QStringList TranslationFolders::folders(const QString &appDir)
{
    QStringList result{QDir::cleanPath(appDir + QStringLiteral("/translations")), QDir::cleanPath(userFolder())};
    // The writable location leads this list too; the duplicate check drops it.
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dataDir : dataDirs) {
        const QString folder = QDir::cleanPath(dataDir + subFolder());
        if (!result.contains(folder))
            result.append(folder);
    }
    return result;
}

QStringList TranslationFolders::filePaths(const QStringList &folders, int maxFiles)
{
    QStringList paths;
    paths.reserve(maxFiles);
    for (int n = 1; n <= maxFiles; ++n) {
        QString found;
        for (const QString &folder : folders) {
            const QString candidate = folder + QStringLiteral("/translation.") + QString::number(n);
            // A dangling link still holds its number, so the catalogue can say why it is skipped.
            const QFileInfo info(candidate);
            if (info.exists() || info.isSymLink()) {
                found = candidate;
                break;
            }
        }
        paths.append(found);
    }
    return paths;
}
