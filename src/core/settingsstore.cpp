#include "settingsstore.h"

#include "settingsfilecheck.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace SettingsStore {

QString nativePath(const QString &organisation, const QString &application)
{
    return QStringLiteral("%1/%2/%3.conf")
        .arg(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), organisation, application);
}

namespace {

// Says `message` on stderr the first time `told` is false.
void warnOnce(bool &told, const QString &message)
{
    if (told)
        return;
    told = true;
    qWarning().noquote() << message;
}

} // namespace

QString checkedFileName(const QString &path)
{
    const QFileInfo info(path);
    // Missing is fine (it is made on the first save); a link to a regular file too.
    if (!info.exists() && !info.isSymLink())
        return path;
    if (!info.isFile()) {
        static bool told = false;
        warnOnce(told, QStringLiteral("settings not read or saved: %1 is not a regular file").arg(path));
        return QString();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return path; // QSettings meets the same error and reports it on saving
    const QByteArray data = file.read(MaxFileBytes + 1);
    file.close();
    if (data.size() > MaxFileBytes) {
        static bool told = false;
        warnOnce(told,
                 QStringLiteral("settings not read or saved: %1 is larger than %2 bytes").arg(path).arg(MaxFileBytes));
        return QString();
    }
    const QList<SettingsFileCheck::DamagedLine> damaged = SettingsFileCheck::damagedLines(data);
    if (damaged.isEmpty())
        return path;
    QStringList keys;
    for (const SettingsFileCheck::DamagedLine &line : damaged)
        keys.append(QString::fromUtf8(line.key));
    QSaveFile cleaned(path);
    if (!cleaned.open(QIODevice::WriteOnly) || cleaned.write(SettingsFileCheck::withoutLines(data, damaged)) < 0 ||
        !cleaned.commit()) {
        static bool told = false;
        warnOnce(told, QStringLiteral("settings not read or saved: %1 has damaged values (%2) and cannot be rewritten")
                           .arg(path, keys.join(QLatin1String(", "))));
        return QString();
    }
    qWarning().noquote()
        << QStringLiteral("settings: damaged values taken out of %1: %2").arg(path, keys.join(QLatin1String(", ")));
    return path;
}

QString usableFileName(const QString &organisation, const QString &application)
{
    return checkedFileName(nativePath(organisation, application));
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
