// siftcat [OPTION]... [FILE]...: documents to plain text with the filter plug-ins.
#include "FileNames.h"
#include "Run.h"

#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// The command line in UTF-16, so that any file name reaches the program; kept as UTF-8 inside.
int wmain(int argc, wchar_t** argv) {
    // Text goes out and documents come in byte for byte: no CR added before LF, none taken away.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(siftcat::Utf8FromPath(std::filesystem::path(argv[i])));
    }
    return siftcat::Run(args);
}
#else
int main(int argc, char** argv) {
    return siftcat::Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
