#pragma once

#include <QString>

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
