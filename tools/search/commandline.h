#pragma once

#include "engine/query.h"

#include <optional>
#include <string>
#include <vector>

// The options of lumaris-search, read the way the reader's other tools read theirs:
// "--name value" or "--name=value", short options compacted ("-h"), "--" ending the
// options, options and words in any order, the last value of a repeated option.
namespace commandline {

struct Arguments {
    bool help = false;
    bool any = false;
    bool caseKept = false;
    bool stats = false;
    std::optional<std::string> dir;
    std::optional<std::string> file;
    std::optional<std::string> translation;
    std::optional<std::string> mode;
    std::optional<std::string> scope;
    std::vector<std::string> words;
    // Why the command line was refused, when parse() returns false.
    std::string error;
};

bool parse(int argc, char *argv[], Arguments &arguments);
std::string helpText(const char *program);

// A whole number with optional white space around it and an optional sign.
std::optional<long long> toInteger(const std::string &text);
std::optional<engine::Mode> toMode(const std::string &name);
// The folder of the running program.
std::string programDir(const char *argv0);

} // namespace commandline
