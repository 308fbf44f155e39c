#pragma once

#include <QString>

class QSettings;

// Where the reader keeps its settings, and whether that place may be opened.
namespace SettingsStore {

// The file QSettings(organisation, application) reads and writes in the user's
// scope: "<config>/<organisation>/<application>.conf".
QString nativePath(const QString &organisation, const QString &application);

// A settings file larger than this is damage: the reader writes a few kilobytes.
constexpr qint64 MaxFileBytes = 1 << 20;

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
QString checkedFileName(const QString &path);

// checkedFileName() of nativePath().
QString usableFileName(const QString &organisation, const QString &application);

// Writes out what `settings` holds now (QSettings replaces its file in one step,
// so the previous file stays whole until the new one is) and says whether it
// reached the disk. A store without a file, kept in memory because its path is
// not a regular file, is not saved either.
bool flush(QSettings &settings);

// True once in a run: the first time a save failed, so the user is told once
// and not at every window that closes.
bool firstFailure();

// The reader's one store, shared by its windows, its bookmarks, the translation
// manager and lumaris-import (the agreement to downloading modules).
inline QString organisation()
{
    return QStringLiteral("velmora");
}
inline QString application()
{
    return QStringLiteral("Lumaris");
}
// usableFileName() of the reader's store.
QString readerFileName();

} // namespace SettingsStore
