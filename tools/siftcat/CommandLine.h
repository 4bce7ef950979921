// siftcat's command line: the options, their parsing, and the texts of --help and --version.
#pragma once

#include "DocumentType.h"

#include <optional>
#include <string>
#include <vector>

namespace siftcat {

struct Options {
    std::optional<DocumentType> type; // --type
    std::string inputEncoding;        // --input-encoding; empty: the filters' own rules
    bool raw = false;                 // --raw
    std::string outputFolder;         // -o DIR; empty: standard output
    bool recursive = false;           // -r
    int jobs = 1;                     // -j N
    bool header = false;              // --header
    std::string filter;               // --filter PLUGIN
    std::vector<std::string> inputs;  // files and folders; "-" is standard input
};

enum class CommandLineResult { Run, Help, Version, Wrong };

// Parses the arguments after the program name. On Wrong, `problem` says what is wrong.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args, Options& options,
                                   std::string& problem);

extern const char kUsage[];
extern const char kVersion[];

} // namespace siftcat
