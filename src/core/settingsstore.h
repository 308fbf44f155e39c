#pragma once

#include <QString>

class QSettings;

// Where the reader keeps its settings, and whether that place may be opened.
namespace SettingsStore {

// The file QSettings(organisation, application) reads and writes in the user's
// scope: "<config>/<organisation>/<application>.conf".
QString nativePath(const QString &organisation, const QString &application);

// The file name to give QSettings (native format): nativePath(), or an empty name,
// which keeps the settings in memory only, when that path is there but is not a
// regular file. QSettings reads its file as soon as it is made, and a FIFO there
// would stop the start-up, a device would never end. Says so once on stderr.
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
