#include "settingsstore.h"

#include "settingsfilecheck.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

QString SettingsStore::nativePath(const QString &organisation, const QString &application)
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

QString SettingsStore::checkedFileName(const QString &path)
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

SettingsStore::SettingsStore(const QString &path)
    : filePath(path)
    , settings(std::make_unique<QSettings>(checkedFileName(path), QSettings::NativeFormat))
{
}

bool SettingsStore::save()
{
    if (settings->fileName().isEmpty())
        return false;
    // QSettings keeps its first error for good, and reports it again from any
    // store made while the cause lasts: after a failure, the next save starts from
    // a store made anew that holds what this one held, so it reports its own
    // outcome (space freed, the folder made writable).
    if (lastSaveFailed) {
        QVariantHash held;
        const QStringList keys = settings->allKeys();
        for (const QString &key : keys)
            held.insert(key, settings->value(key));
        const QString fileName = settings->fileName();
        settings.reset();
        settings = std::make_unique<QSettings>(fileName, QSettings::NativeFormat);
        for (auto it = held.cbegin(); it != held.cend(); ++it)
            settings->setValue(it.key(), it.value());
    }
    settings->sync();
    lastSaveFailed = settings->status() != QSettings::NoError;
    return !lastSaveFailed;
}
