#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The reader's settings: one store for a run, shared by its windows, its
// bookmarks, its options and the translation manager (lumaris-import makes its
// own for the agreement to downloading modules). The file is looked at once,
// when the store is made; every write goes through save(), which says whether
// it reached the disk.
class SettingsStore
{
public:
    // The store of the settings file at `path`, checked first (checkedFileName):
    // kept in memory only when the file may not be opened.
    explicit SettingsStore(const QString &path);
    // The reader's own store: "<config>/velmora/Lumaris.conf".
    static QString readerPath() { return nativePath(organisation(), application()); }

    QVariant value(const QString &key, const QVariant &fallback = QVariant()) const
    {
        return settings->value(key, fallback);
    }
    void setValue(const QString &key, const QVariant &value) { settings->setValue(key, value); }
    // For the codecs that read and write several keys at once; written out by save().
    QSettings &values() { return *settings; }
    const QSettings &values() const { return *settings; }

    // Writes out what the store holds now (QSettings replaces its file in one
    // step, so the previous file stays whole until the new one is); false when it
    // did not reach the disk, and always for a store kept in memory.
    bool save();
    // The file the store was made for, to name in a message.
    const QString &path() const { return filePath; }

    // The file QSettings(organisation, application) reads and writes in the user's
    // scope: "<config>/<organisation>/<application>.conf".
    static QString nativePath(const QString &organisation, const QString &application);

    // A settings file larger than this is damage: the reader writes a few kilobytes.
    static constexpr qint64 MaxFileBytes = 1 << 20;

    // The file name to give QSettings (native format) for `path`: `path`, or an empty
    // name, which keeps the settings in memory only. QSettings reads its file as soon
    // as it is made, so the file is looked at first:
    // - a path that is there but is no regular file is not opened (a FIFO would stop
    //   the start-up, a device would never end);
    // - a file larger than MaxFileBytes is left alone;
    // - values that would make QSettings allocate far more than they hold (see
    //   SettingsFileCheck) are taken out of the file, which is replaced in one step;
    //   every other line stays as it was, so those keys read back unchanged and a
    //   later save keeps them. When the file cannot be replaced it is not opened.
    // Says on stderr what was skipped or taken out, once for each kind of trouble.
    static QString checkedFileName(const QString &path);

    static QString organisation() { return QStringLiteral("velmora"); }
    static QString application() { return QStringLiteral("Lumaris"); }

private:
    QString filePath;
    std::unique_ptr<QSettings> settings;
    bool lastSaveFailed = false;
};
