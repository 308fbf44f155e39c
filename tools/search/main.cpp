// lumaris-search: searches a translation from the shell through the reader's query
// rules and search engine, and prints the result lines as the results page lists
// them (without the page's cap of 1000).
//
//   lumaris-search --mode root --scope nt бог
//   lumaris-search --file translation.1 --any --stats "light darkness"
//
// Exit status: 0 verses found, 1 none found, 2 error (one line on stderr): no such
// file or folder, not a regular or not a valid translation file, a file without
// verse lines, an unknown option, mode, book or translation, no words to search, a
// query past the bound of a query (engine::MaxQueryCharacters, engine::MaxQueryWords),
// a query too complex to run. Without --dir or --file it takes the shared translation
// folders; files passed over on the way are named on stderr with the reason. A file
// with text after the Bible's last verse line is searched under a warning on stderr,
// as the reader warns on its page.
//
// It links the engine only, not Qt: loading Qt would cost more than the whole
// search of a translation.

#include "commandline.h"

#include "engine/search.h"
#include "engine/statistics.h"
#include "engine/translationfolders.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kError = 2;

// Files translation.1 .. translation.99, as the reader's catalogue.
constexpr int kMaxFiles = 99;

int fail(const std::string &message)
{
    const std::string line = "lumaris-search: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return kError;
}

void report(const std::string &message)
{
    const std::string line = "lumaris-search: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Loads the chosen translation only: files are taken in file-number order, and
// only the header of the files before the wanted one is read. Files passed over
// are named on stderr with the reason. `folders` empty: the shared translation
// folders. On failure returns false with the reason in `error`.
bool openChosen(const std::vector<std::string> &folders, const std::string &file, const std::string &wanted,
                engine::TranslationText &text, std::string &path, std::string &error)
{
    using Status = engine::FileStatus;
    const std::optional<long long> wantedIndex = wanted.empty() ? 0 : commandline::toInteger(wanted);
    const std::string notFound =
        wantedIndex ? "no translation at index " + wanted : "no translation named '" + wanted + "'";
    auto wantedAt = [&](const engine::TranslationHeader &header, int index) {
        return wantedIndex ? *wantedIndex == index : header.name == wanted;
    };

    if (!file.empty()) {
        path = file;
        std::string cause;
        switch (text.load(file, &cause)) {
        case Status::Ok:
            if (!wantedAt(text.header(), 0))
                error = notFound;
            break;
        case Status::Missing:
            error = "no such file: " + file;
            break;
        case Status::NotRegularFile:
            error = "not a regular file: " + file;
            break;
        case Status::Unreadable:
            error = file + " " + engine::TranslationText::describe(Status::Unreadable, cause);
            break;
        case Status::InvalidHeader:
            error = "not a valid translation file: " + file;
            break;
        }
        return error.empty();
    }

    int index = 0;
    for (const std::string &candidate : engine::translationFilePaths(folders, kMaxFiles)) {
        if (candidate.empty())
            continue;
        // Opened once: the wanted file's text is read through the handle its header came from.
        engine::TranslationFile opened;
        std::string cause;
        Status status = opened.open(candidate, &cause);
        if (status == Status::Ok && wantedAt(opened.header(), index)) {
            status = text.load(opened, nullptr, &cause);
            if (status == Status::Ok) {
                path = candidate;
                return true;
            }
        }
        if (status != Status::Ok) {
            if (status != Status::Missing)
                report("skipped " + candidate + ": " + engine::TranslationText::describe(status, cause));
            continue;
        }
        ++index;
    }
    if (index == 0) {
        std::string names;
        for (const std::string &folder : folders)
            names += (names.empty() ? "" : ", ") + folder;
        error = "no translation files in " + names;
    } else {
        error = notFound;
    }
    return false;
}

// Result lines gather in one buffer that goes out in large writes.
class Output
{
public:
    ~Output() { flush(); }

    void append(std::string_view text)
    {
        buffer.append(text);
        if (buffer.size() >= Flush)
            flush();
    }
    void flush()
    {
        std::fwrite(buffer.data(), 1, buffer.size(), stdout);
        buffer.clear();
    }

private:
    static constexpr std::size_t Flush = 1 << 16;
    std::string buffer;
};

int run(int argc, char *argv[])
{
    commandline::Arguments arguments;
    if (!commandline::parse(argc, argv, arguments))
        return fail(arguments.error);
    if (arguments.help) {
        const std::string help = commandline::helpText(argv[0]);
        std::fwrite(help.data(), 1, help.size(), stdout);
        return kFound;
    }
    if (arguments.dir && arguments.file)
        return fail("--dir and --file exclude each other");
    if (arguments.words.empty())
        return fail("no words to search");

    std::optional<engine::Mode> mode = engine::Mode::Part;
    if (arguments.mode) {
        mode = commandline::toMode(*arguments.mode);
        if (!mode)
            return fail("unknown mode '" + *arguments.mode + "' (part, root, exact or wildcard)");
    }
    const std::string scopeValue = arguments.scope.value_or("bible");
    const std::optional<engine::SearchScope> scope = engine::SearchScope::fromWord(scopeValue);
    if (!scope)
        return fail("unknown book '" + scopeValue + "'");

    std::string typed;
    for (const std::string &word : arguments.words)
        typed += (typed.empty() ? "" : " ") + word;
    engine::Request request;
    request.query = engine::parseQuery(typed, *mode);
    request.logic = arguments.any ? engine::Logic::Any : engine::Logic::All;
    request.caseMode = arguments.caseKept ? engine::Case::Kept : engine::Case::Ignored;
    request.scope = *scope;
    request.countOccurrences = arguments.stats;
    if (request.query.tooLong)
        return fail(engine::tooLongMessage());
    if (request.query.isEmpty())
        return fail("the query holds no word to search in this mode");

    std::vector<std::string> folders;
    if (arguments.dir) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(*arguments.dir, ignored))
            return fail("no such folder: " + *arguments.dir);
        folders.push_back(*arguments.dir);
    } else {
        folders = engine::translationFolders(commandline::programDir(argv[0]), engine::DataFolders::fromEnvironment());
    }
    engine::TranslationText text;
    std::string path;
    std::string error;
    if (!openChosen(folders, arguments.file.value_or(std::string()), arguments.translation.value_or(std::string()),
                    text, path, error))
        return fail(error);
    // The reader accepts such a file and shows it empty; a search of it cannot mean anything.
    if (text.lineCount() == 0)
        return fail(path + " holds no verse lines");
    // The reader warns at the head of the file's column and of its results page.
    if (text.hasTrailingText())
        report(path + ": " + engine::page::extraLinesNotice());

    Output output;
    std::string chapter;
    const engine::Result result = engine::search(text, request, [&](const engine::Hit &hit) {
        // The text view parses this form back into a reference, so it is fixed.
        output.append(engine::bookName(hit.book).shortName);
        chapter = ' ' + std::to_string(hit.chapter) + ':';
        output.append(chapter);
        output.append(hit.text);
        output.append("\n");
    });
    if (result.status == engine::SearchStatus::TooComplex) {
        output.flush();
        return fail("Запитването е твърде сложно!");
    }
    if (arguments.stats)
        output.append(engine::page::plainText(engine::page::statistics(request, result, text.header().name)));
    return result.found > 0 ? kFound : kNothingFound;
}

} // namespace

int main(int argc, char *argv[])
{
    const int status = run(argc, argv);
    std::fflush(stdout);
    return status;
}
