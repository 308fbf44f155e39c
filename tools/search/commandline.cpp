/*
 * Turns lumaris-search's argv into an Arguments value and supplies the help text, integer and mode
 * conversions and the program's folder. parse() walks argv once: long options are looked up by
 * exact name in kLongOptions, and their values come from after '=' or from the next argument.
 * set() stores each value, so a repeated option keeps its last value. Value errors and unknown
 * names are only gathered during the walk and turned into one error message after it.
 */
#include "commandline.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace commandline {

namespace {

// Whether an option takes the next argument or the text after '=' as its value.
enum class Takes { Nothing, Value };

struct Option {
    const char *name;
    Takes takes;
};

// parse() accepts a long option only if its exact name is in this table; set() then decides what
// the name changes.
const Option kLongOptions[] = {
    {"help", Takes::Nothing},      {"help-all", Takes::Nothing}, {"dir", Takes::Value},   {"file", Takes::Value},
    {"translation", Takes::Value}, {"mode", Takes::Value},       {"any", Takes::Nothing}, {"case", Takes::Nothing},
    {"scope", Takes::Value},       {"stats", Takes::Nothing},
};

// helpText() fills %1 and %2 from the engine's query bounds.
const char kHelp[] = " [options] WORDS...\n"
                     "Searches a Lumaris translation and prints every verse found, one result line each.\n"
                     "\n"
                     "Options:\n"
                     "  -h, --help                  Displays help on commandline options.\n"
                     "  --dir <DIR>                 Folder of translation.1 .. translation.99\n"
                     "                              (default: lumaris/translations in the user's and\n"
                     "                              the shared data folders, after the \"translations\"\n"
                     "                              folder beside a program run from its build folder;\n"
                     "                              each number from the first that has it).\n"
                     "  --file <FILE>               One translation file.\n"
                     "  --translation <INDEX|NAME>  Catalogue position (0 = the first translation\n"
                     "                              found) or name of the translation (default 0).\n"
                     "  --mode <MODE>               part (default), root, exact or wildcard (* and\n"
                     "                              ?).\n"
                     "  --any                       Verses with any of the words.\n"
                     "  --case                      Distinguish upper and lower case.\n"
                     "  --scope <SCOPE>             bible (default), ot, nt, or a book: its name,\n"
                     "                              an abbreviation (Йн, 1 Кор, John) or its\n"
                     "                              code 1..77.\n"
                     "  --stats                     Print the statistics after the results.\n"
                     "\n"
                     "Arguments:\n"
                     "  WORDS                       The words to search: at most %1 characters\n"
                     "                              and %2 words.\n";

// Flags ignore the value. Each call overwrites the field, so the last of a repeated option wins.
// help-all has the same effect as help.
void set(Arguments &arguments, const std::string &name, const std::string &value)
{
    if (name == "help" || name == "help-all")
        arguments.help = true;
    else if (name == "dir")
        arguments.dir = value;
    else if (name == "file")
        arguments.file = value;
    else if (name == "translation")
        arguments.translation = value;
    else if (name == "mode")
        arguments.mode = value;
    else if (name == "any")
        arguments.any = true;
    else if (name == "case")
        arguments.caseKept = true;
    else if (name == "scope")
        arguments.scope = value;
    else if (name == "stats")
        arguments.stats = true;
}

} // namespace

bool parse(int argc, char *argv[], Arguments &arguments)
{
    std::vector<std::string> unknown;
    std::string error;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Empty text, a lone "-" and anything after "--" are words, so "-" can be searched for.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            arguments.words.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument.compare(0, 2, "--") == 0) {
            const std::size_t assign = argument.find('=');
            // The name runs from after "--" to the first '='. For "--mode=root", assign is 6 and
            // substr(2, 4) gives "mode", with "root" as the value.
            const std::string name = argument.substr(2, assign == std::string::npos ? std::string::npos : assign - 2);
            const auto option = std::find_if(std::begin(kLongOptions), std::end(kLongOptions),
                                             [&name](const Option &o) { return name == o.name; });
            if (option == std::end(kLongOptions)) {
                unknown.push_back(name);
            } else if (option->takes == Takes::Value) {
                // "--dir=" gives an empty value. Without '=', the next argument is consumed even
                // if it starts with '-', so "--mode --any" sets mode to "--any".
                if (assign != std::string::npos) {
                    set(arguments, name, argument.substr(assign + 1));
                } else if (i + 1 < argc) {
                    set(arguments, name, argv[++i]);
                } else if (error.empty()) {
                    // Only the first value error is kept.
                    error = "Missing value after '" + argument + "'.";
                }
            } else if (assign != std::string::npos) {
                // A flag given a value, such as "--any=1", is refused.
                if (error.empty())
                    error = "Unexpected value after '" + argument.substr(0, assign) + "'.";
            } else {
                set(arguments, name, std::string());
            }
        } else {
            // Compacted short options: only -h and -? exist.
            for (std::size_t k = 1; k < argument.size(); ++k) {
                // Each character after the dash is its own option: "-h?" sets help, and "-hx" sets
                // help and reports x as unknown.
                if (argument[k] == 'h' || argument[k] == '?')
                    arguments.help = true;
                else
                    unknown.push_back(std::string(1, argument[k]));
            }
        }
    }
    // A value error takes precedence over unknown options, and either one makes the whole command
    // line fail even if help was asked for.
    if (!error.empty()) {
        arguments.error = error;
        return false;
    }
    // One unknown name gives a singular message; several are joined with ", " in the order they
    // appeared.
    if (unknown.size() == 1) {
        arguments.error = "Unknown option '" + unknown.front() + "'.";
        return false;
    }
    if (!unknown.empty()) {
        std::string names;
        for (const std::string &name : unknown)
            names += (names.empty() ? "" : ", ") + name;
        arguments.error = "Unknown options: " + names + ".";
        return false;
    }
    return true;
}

std::string helpText(const char *program)
{
    // The bound of a query as the engine keeps it.
    std::string help = kHelp;
    // The bounds come from the engine itself, so the help always states the limits the query
    // parser enforces.
    help.replace(help.find("%1"), 2, std::to_string(engine::MaxQueryCharacters));
    help.replace(help.find("%2"), 2, std::to_string(engine::MaxQueryWords));
    return std::string("Usage: ") + program + help;
}

std::optional<long long> toInteger(const std::string &text)
{
    // These are the six white-space characters of the C locale.
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    std::size_t digits = begin;
    if (digits < end && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    // A bare sign or blank text has no digits. At most 18 digits keeps the value below 10^18, well
    // within long long, so strtoll cannot overflow.
    if (digits == end || end - digits > 18)
        return std::nullopt;
    for (std::size_t i = digits; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    // Parsing starts at the sign, if any. strtoll stops at the trailing white space, so " +42 "
    // gives 42.
    return std::strtoll(text.c_str() + begin, nullptr, 10);
}

std::optional<engine::Mode> toMode(const std::string &name)
{
    if (name == "part")
        return engine::Mode::Part;
    if (name == "root")
        return engine::Mode::Root;
    if (name == "exact")
        return engine::Mode::Exact;
    if (name == "wildcard")
        return engine::Mode::Wildcard;
    return std::nullopt;
}

std::string programDir(const char *argv0)
{
    std::error_code error;
    // Where the system says the running program is; else as it was called.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Where /proc/self/exe cannot be read, argv0 is made absolute against the current folder. If
    // that also fails, the path is empty and the function returns an empty string.
    if (error)
        program = std::filesystem::absolute(argv0, error);
    return program.parent_path().string();
}

} // namespace commandline
