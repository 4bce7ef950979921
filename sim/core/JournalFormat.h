// The journal's line format: quoting texts when a line is written, and parsing lines back into
// entries for the tests. sim/README.md gives the grammar.
#pragma once

#include "palmsim/world.h"

#include <optional>
#include <string>
#include <string_view>

namespace palmsim {

// A text in quotes, with \\, \" and \xHH for bytes below 0x20 and 0x7F.
std::string QuoteText(std::string_view text);

// One line, without its line end; nothing when it does not follow the grammar.
std::optional<JournalEntry> ParseJournalLine(std::string_view line);

// The function name of a line: everything before its first "(".
std::string_view JournalLineFunction(std::string_view line);

} // namespace palmsim
