/*
 * Judges and joins folder names purely as text, without asking the file system whether they exist.
 * A relative path is split at its separators and each part must pass the same test as a single
 * folder name.
 */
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
        // Plain char may be signed: without the cast, a byte such as 0xE9 would be -23 and count
        // as a control character, refusing accented names.
        return static_cast<unsigned char>(c) < 0x20;
    }
}

} // namespace

bool IsPlainFolderName(std::string_view name) {
    bool onlyDotsAndSpaces = true;
    for (const char c : name) {
        if (RefusedInName(c)) {
            return false;
        }
        if (c != '.' && c != ' ') {
            onlyDotsAndSpaces = false;
        }
    }
    return !onlyDotsAndSpaces; // also refuses the empty name
}

bool IsFolderInsideCore(std::string_view relative) {
    // Drops one separator only: a second one leaves an empty last part, which is refused.
    if (!relative.empty() && (relative.back() == '\\' || relative.back() == '/')) {
        relative.remove_suffix(1);
    }
    for (;;) {
        const size_t separator = relative.find_first_of("\\/");
        // Without a separator the position is npos and substr takes all that is left.
        // "Group\SmithJ" is tested as "Group", then "SmithJ"; "\Palm" fails on its empty first
        // part.
        if (!IsPlainFolderName(relative.substr(0, separator))) {
            return false;
        }
        if (separator == std::string_view::npos) {
            return true;
        }
        relative.remove_prefix(separator + 1);
    }
}

bool IsAbsoluteFolder(std::string_view path) {
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && path[2] == '\\') {
        return true;
    }
    if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') {
        return false;
    }
    // \\server\share: a server name, a backslash and a share name, neither empty.
    const std::string_view rest = path.substr(2);
    // For "\\server\share" the separator is at 6 of "server\share"; "\\server\" fails because
    // nothing follows it.
    const size_t separator = rest.find('\\');
    return separator != std::string_view::npos && separator > 0 && separator + 1 < rest.size() &&
           rest[separator + 1] != '\\';
}

std::string JoinFolder(std::string_view head, std::string_view tail) {
    std::string joined(head);
    if (!joined.empty() && joined.back() != '\\') {
        joined += '\\';
    }
    joined += tail;
    return joined;
}
