/*
 * Works out which folders are searched for translation files and which file each number comes
 * from. fromEnvironment reads the XDG base directory variables into a DataFolders. programLayout
 * checks for an installed documentation folder to decide whether the executable's own folder is
 * searched. translationFolders joins all of these into one cleaned list in lookup order, skipping
 * shared folders already listed. translationFilePaths then picks, for each number from 1 to
 * maxFiles, the first folder that has an entry for it.
 */
#include "translationfolders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

// An unset variable reads as empty, so callers treat unset and empty alike.
std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// "a//b/./c/" as "a/b/c": the form the folders are compared and shown in.
std::string cleaned(const std::string &path)
{
    // lexically_normal works on the text alone and never touches the disk, so a folder that does
    // not exist still cleans. It keeps a trailing slash ("a/b/" stays "a/b/"), which the loop
    // drops; a lone "/" is left as it is.
    std::string out = std::filesystem::path(path).lexically_normal().generic_string();
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

} // namespace

DataFolders DataFolders::fromEnvironment()
{
    DataFolders folders;
    folders.home = environment("XDG_DATA_HOME");
    // An unset, empty or relative value falls back to $HOME/.local/share.
    if (folders.home.empty() || folders.home.front() != '/')
        folders.home = environment("HOME") + "/.local/share";
    const std::string dirs = environment("XDG_DATA_DIRS");
    std::size_t from = 0;
    // The <= reads the entry after the last colon too. For example, "/a::/b" gives "/a", "" and
    // "/b", and the empty entry is skipped; an empty variable runs once with an empty entry.
    while (from <= dirs.size()) {
        // find gives npos once no colon is left, and min turns that into the end of the string.
        const std::size_t end = std::min(dirs.find(':', from), dirs.size());
        const std::string entry = dirs.substr(from, end - from);
        // Relative entries are ignored, as the base directory rules ask.
        if (!entry.empty() && entry.front() == '/')
            folders.shared.push_back(entry);
        from = end + 1;
    }
    // The defaults apply only when no absolute entry survived, which includes an unset variable.
    if (folders.shared.empty())
        folders.shared = {"/usr/local/share", "/usr/share"};
    return folders;
}

ProgramLayout programLayout(const std::string &appDir)
{
    std::error_code error;
    // is_directory reports an error (missing path, no permission) as false, so any doubt gives
    // BuildFolder.
    return std::filesystem::is_directory(appDir + "/../share/doc/lumaris", error) ? ProgramLayout::Installed
                                                                                  : ProgramLayout::BuildFolder;
}

std::string translationsIn(const std::string &dataFolder)
{
    return cleaned(dataFolder + "/lumaris/translations");
}

std::vector<std::string> translationFolders(const std::string &appDir, const DataFolders &data)
{
    return translationFolders(appDir, programLayout(appDir), data);
}

std::vector<std::string> translationFolders(const std::string &appDir, ProgramLayout layout, const DataFolders &data)
{
    std::vector<std::string> result;
    if (layout == ProgramLayout::BuildFolder)
        result.push_back(cleaned(appDir + "/translations"));
    result.push_back(translationsIn(data.home));
    for (const std::string &shared : data.shared) {
        const std::string folder = translationsIn(shared);
        // A shared folder equal to one already listed is dropped, so the earlier position wins.
        if (std::find(result.begin(), result.end(), folder) == result.end())
            result.push_back(folder);
    }
    return result;
}

std::vector<std::string> translationFilePaths(const std::vector<std::string> &folders, int maxFiles)
{
    std::vector<std::string> paths;
    // A zero or negative maxFiles reserves nothing, and the loop below never runs, giving an empty
    // result.
    paths.reserve(std::size_t(std::max(maxFiles, 0)));
    for (int n = 1; n <= maxFiles; ++n) {
        std::string found;
        for (const std::string &folder : folders) {
            const std::string candidate = folder + "/translation." + std::to_string(n);
            std::error_code error;
            // symlink_status does not follow links, so a dangling link counts as present. none is
            // the type set when the call fails.
            const auto type = std::filesystem::symlink_status(candidate, error).type();
            if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none) {
                found = candidate;
                break;
            }
        }
        // An empty string marks a missing number, so index N - 1 always stays aligned with N.
        paths.push_back(std::move(found));
    }
    return paths;
}

} // namespace engine
