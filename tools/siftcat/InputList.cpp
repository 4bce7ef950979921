/*
 * Turns the command line's arguments into the ordered list of documents to convert. ListInputs
 * handles each argument in turn and hands folders to WalkFolder, which calls itself for
 * subfolders. Both draw output names from one OutputNames, so names stay distinct over the whole
 * run and depend on the order of the inputs. An input that is already known to fail is still
 * listed, with its problem set, so it gets reported in its place.
 */
#include "InputList.h"

#include "DocumentType.h"
#include "FileNames.h"

#include <algorithm>

namespace siftcat {

namespace {

namespace fs = std::filesystem;

// The state shared by all levels of one walk; the references point at locals of ListInputs.
struct Walk {
    bool anyFile;
    OutputNames& names;
    std::vector<Input>& inputs;
};

uint64_t SizeOf(const fs::path& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    return error ? 0 : static_cast<uint64_t>(size);
}

void WalkFolder(const fs::path& folder, const std::string& shownFolder, const std::string& prefix,
                Walk& walk) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        // A folder that cannot be opened becomes an entry of its own, and the walk goes on with
        // its siblings.
        Input failed;
        failed.name = shownFolder;
        failed.problem = "cannot open: " + error.message();
        walk.inputs.push_back(failed);
        return;
    }
    std::vector<std::pair<std::string, fs::directory_entry>> sorted;
    for (const fs::directory_entry& entry : entries) {
        sorted.emplace_back(Utf8FromPath(entry.path().filename()), entry);
    }
    // Directory iteration has no set order; sorting makes the list, and the numbers added to
    // clashing output names, repeatable.
    std::sort(sorted.begin(), sorted.end(),
              // std::string compares as unsigned bytes, so this is byte order of the UTF-8 names.
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, entry] : sorted) {
        const std::string relative = prefix + name;
        const std::string shown =
            shownFolder + (shownFolder.empty() || shownFolder.back() == '/' ? "" : "/") + name;
        std::error_code kind;
        // is_directory follows links, hence the second test, which also keeps a link cycle from
        // recursing without end. A link to a regular file is still taken below.
        if (entry.is_directory(kind) && !entry.is_symlink(kind)) {
            WalkFolder(entry.path(), shown, relative + "/", walk);
        } else if (entry.is_regular_file(kind)) {
            // Checked before Take, so that a skipped file uses up no output name.
            if (!walk.anyFile && !TypeByName(name)) {
                continue;
            }
            Input input;
            input.name = shown;
            input.path = entry.path();
            input.outputName = walk.names.Take(relative);
            input.size = SizeOf(entry.path());
            walk.inputs.push_back(input);
        }
    }
}

} // namespace

std::vector<Input> ListInputs(const std::vector<std::string>& arguments, bool recursive,
                              bool anyFile) {
    OutputNames names(PlatformIgnoresCase());
    std::vector<Input> inputs;
    Walk walk{anyFile, names, inputs};
    for (const std::string& argument : arguments) {
        if (argument == "-") {
            Input input;
            input.name = "-";
            input.standardInput = true;
            input.outputName = names.Take("stdin");
            inputs.push_back(input);
            continue;
        }
        const fs::path path = PathFromUtf8(argument);
        std::error_code error;
        if (fs::is_directory(path, error)) {
            if (recursive) {
                WalkFolder(path, argument, "", walk);
            } else {
                Input input;
                input.name = argument;
                input.path = path;
                input.problem = "is a directory";
                inputs.push_back(input);
            }
            continue;
        }
        // A file named outright is listed whatever its extension. A path that does not exist also
        // comes here, with size 0. Only the last path part goes into the output name: a/x.htm and
        // b/x.htm give x.txt and x-2.txt.
        Input input;
        input.name = argument;
        input.path = path;
        input.outputName = names.Take(Utf8FromPath(path.filename()));
        input.size = SizeOf(path);
        inputs.push_back(input);
    }
    return inputs;
}

} // namespace siftcat
