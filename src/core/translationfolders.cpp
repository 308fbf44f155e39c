#include "translationfolders.h"

#include "engine/translationfolders.h"

#include <QStandardPaths>

// The rules live in the engine; Qt gives the data folders, so that its test mode
// keeps tests away from the user's own.
namespace {

std::vector<std::string> toStd(const QStringList &list)
{
    std::vector<std::string> out;
    out.reserve(size_t(list.size()));
    for (const QString &item : list)
        out.push_back(item.toStdString());
    return out;
}

QStringList fromStd(const std::vector<std::string> &list)
{
    QStringList out;
    out.reserve(qsizetype(list.size()));
    for (const std::string &item : list)
        out.append(QString::fromStdString(item));
    return out;
}

} // namespace

QString TranslationFolders::userFolder()
{
    return QString::fromStdString(
        engine::translationsIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()));
}

ProgramLayout TranslationFolders::layout(const QString &appDir)
{
    return engine::programLayout(appDir.toStdString());
}

QStringList TranslationFolders::folders(const QString &appDir)
{
    return folders(appDir, layout(appDir));
}

QStringList TranslationFolders::folders(const QString &appDir, ProgramLayout layout)
{
    engine::DataFolders data;
    data.home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    // The writable location leads this list too; the duplicate check drops it.
    data.shared = toStd(QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));
    return fromStd(engine::translationFolders(appDir.toStdString(), layout, data));
}

QStringList TranslationFolders::filePaths(const QStringList &folders, int maxFiles)
{
    return fromStd(engine::translationFilePaths(toStd(folders), maxFiles));
}
