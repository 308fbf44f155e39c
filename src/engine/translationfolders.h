#pragma once

#include <string>
#include <vector>

// The folders the reader, lumaris-search and lumaris-import share for translation
// files, in lookup order:
//   1. "translations" beside the executable, unless the program is installed (a
//      build folder, or a copy run in place);
//   2. the user's own folder, <data home>/lumaris/translations;
//   3. "lumaris/translations" in each shared data folder.
// For each number N the first folder holding "translation.N" provides it, so a
// translation keeps its number (and the settings that store it) wherever it lives.
namespace engine {

struct DataFolders {
    // $XDG_DATA_HOME, or ~/.local/share.
    std::string home;
    // The absolute entries of $XDG_DATA_DIRS, or /usr/local/share and /usr/share.
    std::vector<std::string> shared;

    // Read from the environment on every call.
    static DataFolders fromEnvironment();
};

// How the program was put where it runs. An installed program's folder (/usr/bin)
// holds programs only, so translations are never looked for beside it.
enum class ProgramLayout {
    // Run from its build folder, or a copy run in place.
    BuildFolder,
    // Put in place by `cmake --install` or the Debian package.
    Installed,
};

// Installed when the documentation every install puts beside the program's bin
// folder is there: <appDir>/../share/doc/lumaris.
ProgramLayout programLayout(const std::string &appDir);

// The translations folder inside a data folder.
std::string translationsIn(const std::string &dataFolder);

// All folders in lookup order, cleaned, without duplicates; appDir is the executable's
// folder, and its layout that of appDir unless given.
std::vector<std::string> translationFolders(const std::string &appDir, const DataFolders &data);
std::vector<std::string> translationFolders(const std::string &appDir, ProgramLayout layout, const DataFolders &data);

// Index N - 1 holds the path of the first "translation.N" found in folders, or an
// empty string when none has it; maxFiles entries. A dangling link still holds its
// number, so that a catalogue can say why it is skipped.
std::vector<std::string> translationFilePaths(const std::vector<std::string> &folders, int maxFiles);

} // namespace engine
