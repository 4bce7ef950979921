// Texts between the wide strings of the command line and the messages, and the 8-bit texts of the
// Palm desktop and the settings file, which use the system's ANSI code page.
#pragma once

#include <optional>
#include <string>

namespace slatequeue {

// The text in the ANSI code page; nothing when a character has no exact spelling there (no
// best-fit replacement, so the answer always reads back as the same text).
std::optional<std::string> ToAnsi(const std::wstring& text);

// An ANSI text as a wide string.
std::wstring FromAnsi(const std::string& text);

} // namespace slatequeue
