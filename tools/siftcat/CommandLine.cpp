/*
 * Turns the argument list into Options and tells the caller whether to run, print the help or
 * version text, or report a problem. One pass from left to right splits each option into a name
 * and an optional inline value, then matches the name in a chain of comparisons. A repeated option
 * overwrites its earlier value, while inputs add up in the order given. Help, version and the
 * first error end the pass at once, so Options may be partly filled unless the result is Run.
 * Rules that involve several options are checked after the pass.
 */
#include "CommandLine.h"

#include <cstdlib>

namespace siftcat {

// The option list and defaults here are plain text that the parser does not read, so an option
// added or changed there has to be changed here too.
const char kUsage[] =
    "Usage: siftcat [OPTION]... [FILE]...\n"
    "Write the plain text of HTML and WordPerfect documents to standard output, or to a folder.\n"
    "With no FILE, or when FILE is -, read standard input.\n"
    "\n"
    "  -o, --output DIR          write the text of each document to DIR/NAME.txt instead\n"
    "  -r, --recursive           convert the documents in folders and their subfolders\n"
    "  -j, --jobs N              convert N documents at once (default 1)\n"
    "      --type html|wpd       use this filter for every document, whatever its name\n"
    "      --input-encoding CHARSET\n"
    "                            read the document's text as CHARSET (UTF-8, Windows-1250\n"
    "                            to -1258, ISO-8859-1 to -15, KOI8-R, ...)\n"
    "      --raw                 write the filter's bytes as they are: no decoding, CR line ends\n"
    "      --lf                  platform line ends (the default; kept for scripts)\n"
    "      --header              put a line ==> NAME <== before each text\n"
    "      --filter PLUGIN       convert every document with this plug-in file\n"
    "  -h, --help                show this help and exit\n"
    "      --version             show the version and exit\n"
    "\n"
    "The filter is chosen by the extension: .htm .html .xhtml .shtml for HTML, .wpd .wp .wp6\n"
    ".wp7 .wpt for WordPerfect; standard input by its first bytes unless --type is given.\n"
    "Text is written as UTF-8 with the platform's line ends. HTML output is read as UTF-8 where\n"
    "it is valid UTF-8 and as Windows-1252 elsewhere; WordPerfect output as Windows-1252.\n"
    "Folders walked with -r give only the documents a filter serves (all files with --type).\n"
    "With -o, a file gives DIR/STEM.txt, a file found in a folder its path below that folder\n"
    "with .txt for its extension, standard input DIR/stdin.txt; a name taken by an earlier\n"
    "document gets -2, -3, ... before .txt.\n"
    "\n"
    "Exit status: 0 all documents converted, 1 some failed (each named on standard error),\n"
    "2 wrong command line or no filter library.\n";

// SIFTCAT_VERSION has to be a macro that expands to a string literal, since it is joined to its
// neighbours at compile time.
const char kVersion[] = "siftcat (Slatefeed) " SIFTCAT_VERSION "\n";

namespace {

// A value for an option: the rest of "--name=value", or the next argument.
bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& inlineValue,
               bool hasInline, std::string& value) {
    // The flag, not the text, tells whether a value was attached: "--type=" has an empty one, and
    // the next argument must not be taken in its place.
    if (hasInline) {
        value = inlineValue;
        return true;
    }
    if (i + 1 >= args.size()) {
        return false;
    }
    // Moves the caller's index, so the loop does not read the value again as an option or input.
    // The value may itself begin with a dash: "-o -r" names a folder "-r".
    value = args[++i];
    return true;
}

} // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args, Options& options,
                                   std::string& problem) {
    bool optionsEnd = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is shorter than 2 characters and so counts as an input, the one that stands
        // for standard input. After "--", names such as "-notes.htm" are inputs as well.
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            options.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        // "--name=value" and "-oDIR", "-j4" carry their value inline.
        std::string name = arg;
        std::string inlineValue;
        bool hasInline = false;
        if (arg.compare(0, 2, "--") == 0) {
            // The first equals sign splits, so "--output=a=b" gives the value "a=b".
            const size_t equals = arg.find('=');
            if (equals != std::string::npos) {
                name = arg.substr(0, equals);
                inlineValue = arg.substr(equals + 1);
                hasInline = true;
            }
        } else if (arg.size() > 2) {
            // "-j4" becomes "-j" with the value "4". It also means that short options cannot be
            // joined: "-rj" is read as "-r" with the value "j", which the test for a plain -r
            // below turns down.
            name = arg.substr(0, 2);
            inlineValue = arg.substr(2);
            hasInline = true;
        }

        std::string value;
        // Fetches the value for the current option, or sets the problem text and returns false,
        // upon which the caller returns Wrong.
        auto needValue = [&]() {
            if (!TakeValue(args, i, inlineValue, hasInline, value)) {
                problem = "option " + name + " needs a value";
                return false;
            }
            return true;
        };
        if (name == "-h" || name == "--help") {
            return CommandLineResult::Help;
        } else if (name == "--version") {
            return CommandLineResult::Version;
        } else if ((name == "-r" || name == "--recursive") && !hasInline) {
            // Switches match only without an inline value, so "--raw=1" falls through to the
            // unknown option message at the end of the chain.
            options.recursive = true;
        } else if (name == "--raw" && !hasInline) {
            options.raw = true;
        } else if (name == "--lf" && !hasInline) {
            // The default line ends already.
        } else if (name == "--header" && !hasInline) {
            options.header = true;
        } else if (name == "-o" || name == "--output") {
            if (!needValue()) {
                return CommandLineResult::Wrong;
            }
            // An empty value is possible through "--output=" or an empty quoted argument, and is
            // refused here.
            if (value.empty()) {
                problem = "option " + name + " needs a folder";
                return CommandLineResult::Wrong;
            }
            options.outputFolder = value;
        } else if (name == "-j" || name == "--jobs") {
            if (!needValue()) {
                return CommandLineResult::Wrong;
            }
            char* end = nullptr;
            const long jobs = std::strtol(value.c_str(), &end, 10);
            // A character left over after the digits, as in "4x", is refused. A number too large
            // for long comes back as the largest long and fails the upper limit; what passes fits
            // in an int.
            if (value.empty() || *end != '\0' || jobs < 1 || jobs > 256) {
                problem = "option " + name + " needs a number from 1 to 256, not '" + value + "'";
                return CommandLineResult::Wrong;
            }
            options.jobs = static_cast<int>(jobs);
        } else if (name == "--type") {
            if (!needValue()) {
                return CommandLineResult::Wrong;
            }
            // An unknown name leaves the type unset, which is how the next line recognises it.
            options.type = TypeByOption(value);
            if (!options.type) {
                problem = "unknown type '" + value + "' (use html or wpd)";
                return CommandLineResult::Wrong;
            }
        } else if (name == "--input-encoding") {
            if (!needValue()) {
                return CommandLineResult::Wrong;
            }
            // Only stored here: whether the system knows the charset is not checked while parsing.
            options.inputEncoding = value;
        } else if (name == "--filter") {
            if (!needValue()) {
                return CommandLineResult::Wrong;
            }
            options.filter = value;
        } else {
            // Quotes the argument as typed, with any inline value, and not just the name split off
            // from it.
            problem = "unknown option " + arg;
            return CommandLineResult::Wrong;
        }
    }
    // Done after the pass, so that options without any file, such as "-r" alone, also read
    // standard input.
    if (options.inputs.empty()) {
        options.inputs.push_back("-");
    }
    // Checked last because the two options may come in either order. An empty charset counts as
    // none given.
    if (options.raw && !options.inputEncoding.empty()) {
        problem = "--raw writes the filter's bytes undecoded; it takes no --input-encoding";
        return CommandLineResult::Wrong;
    }
    return CommandLineResult::Run;
}

} // namespace siftcat
