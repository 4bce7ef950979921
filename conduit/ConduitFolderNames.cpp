#include "ConduitFolderNames.h"

namespace {

// Characters Windows does not allow in a file name; '*' and '?' would also make the shell's
// delete operation match other folders.
bool RefusedInName(char c) {
    switch (c) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return static_cast<unsigned char>(c) < 0x20;
    }
}

} // namespace

bool IsPlainFolderName(std::string_view name) {
    bool onlyDotsAndSpaces = true;
    for (const char c : name) {
        if (RefusedInName(c))
            return false;
        if (c != '.' && c != ' ')
            onlyDotsAndSpaces = false;
    }
    return !onlyDotsAndSpaces; // also refuses the empty name
}

std::string JoinFolder(std::string_view head, std::string_view tail) {
    std::string joined(head);
    if (!joined.empty() && joined.back() != '\\')
        joined += '\\';
    joined += tail;
    return joined;
}
