/*
 * Maps an option word, a file name or a document's first bytes to a type, each way independent of
 * the others and without shared state. No match gives nullopt, which leaves the decision to the
 * caller.
 */
#include "DocumentType.h"

#include "FileNames.h"

#include <cstring>

namespace siftcat {

namespace {

struct Extension {
    const char* name; // lower case, with the dot
    DocumentType type;
};

constexpr Extension kExtensions[] = {
    {".htm", DocumentType::Html},        {".html", DocumentType::Html},
    {".xhtml", DocumentType::Html},      {".shtml", DocumentType::Html},
    {".wpd", DocumentType::WordPerfect}, {".wp", DocumentType::WordPerfect},
    {".wp6", DocumentType::WordPerfect}, {".wp7", DocumentType::WordPerfect},
    {".wpt", DocumentType::WordPerfect},
};

// The same six characters that DocumentSource::Head reads on over; if the two lists differ, Head
// may stop before the byte that TypeByContent needs.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

std::optional<DocumentType> TypeByOption(const std::string& name) {
    if (name == "html") {
        return DocumentType::Html;
    }
    if (name == "wpd") {
        return DocumentType::WordPerfect;
    }
    return std::nullopt;
}

std::optional<DocumentType> TypeByName(const std::string& fileName) {
    std::string extension = ExtensionOf(fileName);
    for (char& c : extension) {
        // Only ASCII letters are folded, so the result does not depend on the locale: ".HTM"
        // becomes ".htm".
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    for (const Extension& known : kExtensions) {
        if (extension == known.name) {
            return known.type;
        }
    }
    return std::nullopt;
}

std::optional<DocumentType> TypeByContent(const char* head, size_t size) {
    // The size test keeps memcmp from reading past a shorter head.
    if (size >= 4 && std::memcmp(head, "\xFFWPC", 4) == 0) {
        return DocumentType::WordPerfect;
    }
    size_t i = 0;
    while (i < size && IsWhiteSpace(head[i])) {
        ++i;
    }
    if (i < size && head[i] == '<') {
        return DocumentType::Html;
    }
    return std::nullopt;
}

} // namespace siftcat
