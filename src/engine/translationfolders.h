#pragma once

#include <string>
#include <vector>

// The folders the reader, lumaris-search and lumaris-import share for translation
// files, in lookup order:
//   1. "translations" beside the executable (a build folder, or a copy run in place);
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

// The translations folder inside a data folder.
std::string translationsIn(const std::string &dataFolder);

// All folders in lookup order, cleaned, without duplicates; appDir is the executable's folder.
std::vector<std::string> translationFolders(const std::string &appDir, const DataFolders &data);

// Index N - 1 holds the path of the first "translation.N" found in folders, or an
// empty string when none has it; maxFiles entries. A dangling link still holds its
// number, so that a catalogue can say why it is skipped.
std::vector<std::string> translationFilePaths(const std::vector<std::string> &folders, int maxFiles);

} // namespace engine
