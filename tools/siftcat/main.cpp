// siftcat [--filter PLUGIN] [--lf] FILE...
// Converts documents to text with the filter plug-ins and writes the text to standard output.
#include "ConvertDocument.h"
#include "DocumentFile.h"
#include "FileNames.h"
#include "PluginCatalog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int kExitFileFailed = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: siftcat [--filter PLUGIN] [--lf] FILE...\n"
    "Writes the text of each FILE to standard output, converted by the filter plug-in that\n"
    "serves its extension, or by PLUGIN for every file.\n"
    "  --filter PLUGIN  use this plug-in file for every FILE\n"
    "  --lf             end lines with LF instead of the filters' CR\n";

struct Options {
    std::string filter;
    bool lineFeeds = false;
    std::vector<std::string> files;
};

void Complain(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "siftcat: %s\n", message.c_str());
}

// Returns false after printing a usage message.
bool ParseOptions(int argc, char** argv, Options& options, bool& help) {
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            options.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--lf") {
            options.lineFeeds = true;
        } else if (arg == "--filter" && i + 1 < argc) {
            options.filter = argv[++i];
        } else if (arg.rfind("--filter=", 0) == 0) {
            options.filter = arg.substr(std::strlen("--filter="));
        } else if (arg == "--help" || arg == "-h") {
            help = true;
            return true;
        } else {
            Complain("unknown or incomplete option " + arg);
            return false;
        }
    }
    if (options.files.empty()) {
        Complain("no files given");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    // The text goes out byte for byte: no CR added before LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    Options options;
    bool help = false;
    if (!ParseOptions(argc, argv, options, help)) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    siftcat::PluginCatalog plugins;
    if (!options.filter.empty()) {
        std::string reason;
        if (!plugins.LoadOnly(options.filter, reason)) {
            Complain("cannot load plug-in " + options.filter + ": " + reason);
            return kExitUsage;
        }
    } else {
        std::vector<std::string> warnings;
        plugins.LoadInstalled(siftcat::ProgramFolder(), warnings);
        for (const std::string& warning : warnings) {
            Complain(warning);
        }
    }

    int status = 0;
    for (const std::string& file : options.files) {
        const pluginloader::FilterLibrary* plugin = plugins.ForDocument(file);
        if (plugin == nullptr) {
            const std::string extension = siftcat::ExtensionOf(file);
            Complain(
                file + ": no plug-in serves " +
                (extension.empty() ? "files without an extension" : "the extension " + extension));
            status = kExitFileFailed;
            continue;
        }
        siftcat::DocumentFile document;
        std::string reason;
        if (!document.Open(file, reason)) {
            Complain(file + ": cannot open: " + reason);
            status = kExitFileFailed;
            continue;
        }
        const siftcat::ConversionResult result =
            siftcat::ConvertDocument(*plugin, document, stdout, options.lineFeeds);
        if (!result.ok) {
            Complain(file + ": " + result.problem);
            status = kExitFileFailed;
        }
    }
    return status;
}
