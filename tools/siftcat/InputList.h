// The documents of one run, in order: the command line's files and standard input as given,
// and, with -r, the files found in its folders, each with its output name for -o DIR.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace siftcat {

struct Input {
    std::string name;           // as shown in messages: the argument, or folder/relative/path
    std::filesystem::path path; // for opening
    bool standardInput = false;
    std::string outputName; // relative to -o DIR, with "/" between folders
    std::string problem;    // known before converting ("is a directory", ...); empty if none
    uint64_t size = 0;      // bytes, for the progress line; 0 when unknown
};

// `anyFile`: folders give every file (--type or --filter given), else only the files whose
// extension a filter serves. Folders are walked in byte order of their entries' names, and links
// to folders are not followed.
std::vector<Input> ListInputs(const std::vector<std::string>& arguments, bool recursive,
                              bool anyFile);

} // namespace siftcat
