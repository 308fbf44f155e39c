#pragma once

#include "engine/translationfolders.h"

#include <QString>
#include <QStringList>

using ProgramLayout = engine::ProgramLayout;

// The folders the reader, lumaris-search and lumaris-import share for translation
// files, in lookup order:
//   1. "translations" beside the executable, only when the program runs from its
//      build folder or a copy run in place: an installed program's bin folder
//      holds programs, never translations;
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
    // How the program in appDir was put there (see engine::programLayout).
    static ProgramLayout layout(const QString &appDir);
    // All folders in lookup order, without duplicates; appDir is the executable's
    // folder. This one list is what the program reads, and what every page that
    // tells where translations go shows.
    static QStringList folders(const QString &appDir);
    static QStringList folders(const QString &appDir, ProgramLayout layout);
    // Index N - 1 holds the path of the first "translation.N" found in folders, or
    // an empty string when none has it; maxFiles entries.
    static QStringList filePaths(const QStringList &folders, int maxFiles);
};
