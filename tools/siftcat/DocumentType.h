// Which filter a document goes to: by --type, by its file name's extension, or, for standard
// input, by its first bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace siftcat {

enum class DocumentType { Html, WordPerfect };

// "html" or "wpd".
std::optional<DocumentType> TypeByOption(const std::string& name);

// By the last extension, any case: .htm .html .xhtml .shtml, .wpd .wp .wp6 .wp7 .wpt.
std::optional<DocumentType> TypeByName(const std::string& fileName);

// A WordPerfect header ("\xFFWPC") gives WordPerfect; "<" after white space gives HTML.
std::optional<DocumentType> TypeByContent(const char* head, size_t size);

// How many first bytes TypeByContent is given at most.
constexpr size_t kSniffBytes = 65536;

} // namespace siftcat
