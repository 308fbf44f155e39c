#include "settingsstore.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace SettingsStore {

QString nativePath(const QString &organisation, const QString &application)
{
    return QStringLiteral("%1/%2/%3.conf")
        .arg(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), organisation, application);
}

QString usableFileName(const QString &organisation, const QString &application)
{
    const QString path = nativePath(organisation, application);
    const QFileInfo info(path);
    // Missing is fine (it is made on the first save); a link to a regular file too.
    if ((!info.exists() && !info.isSymLink()) || info.isFile())
        return path;
    static bool told = false;
    if (!told) {
        told = true;
        qWarning().noquote() << QStringLiteral("settings not read or saved: %1 is not a regular file").arg(path);
    }
    return QString();
}

bool flush(QSettings &settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError && !settings.fileName().isEmpty();
}

bool firstFailure()
{
    static bool told = false;
    const bool first = !told;
    told = true;
    return first;
}

QString readerFileName()
{
    return usableFileName(organisation(), application());
}

} // namespace SettingsStore
