#pragma once

#include <QString>
#include <QStringList>

// The folders the reader, lumaris-search and lumaris-import share for translation
// files, in lookup order:
//   1. "translations" beside the executable (a build folder, or a copy run in place);
//   2. the user's own folder, $XDG_DATA_HOME/lumaris/translations (~/.local/share/...);
//   3. "lumaris/translations" in each $XDG_DATA_DIRS entry (/usr/local/share, /usr/share).
// For each number N the first folder holding "translation.N" provides it, so a
// translation keeps its number (and the settings that store it) wherever it lives.
// The environment is read on every call.
class TranslationFolders
{
public:
    // The folder every installed program writes to when no folder is given.
    static QString userFolder();
    // All folders in lookup order, without duplicates; appDir is the executable's folder.
    static QStringList folders(const QString &appDir);
    // Index N - 1 holds the path of the first "translation.N" found in folders, or
    // an empty string when none has it; maxFiles entries.
    static QStringList filePaths(const QStringList &folders, int maxFiles);
};
