/*
 * Writes texts in quoted form and takes journal lines apart again. ParseJournalLine walks one view
 * from front to back: the Take helpers read a piece and cut it off, so their calls must follow the
 * order of the line, which is name, arguments, result, outputs. The first piece that does not fit
 * ends the parse without an entry. QuoteText and TakeText must agree on the escapes, and since
 * QuoteText escapes line feeds, a quoted text never splits a journal line.
 */
#include "JournalFormat.h"

#include "IniValues.h"

namespace palmsim {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reads a quoted text at the front of `rest` and removes it from there.
std::optional<std::string> TakeText(std::string_view& rest) {
    if (rest.empty() || rest.front() != '"') {
        return std::nullopt;
    }
    std::string text;
    size_t i = 1;
    while (i < rest.size() && rest[i] != '"') {
        if (rest[i] != '\\') {
            text += rest[i++];
            continue;
        }
        if (i + 1 >= rest.size()) {
            return std::nullopt;
        }
        const char kind = rest[i + 1];
        if (kind == '\\' || kind == '"') {
            text += kind;
            // Both hex digits must lie inside the view: \x0A takes four characters and adds the
            // single byte 10.
            i += 2;
        } else if (kind == 'x' && i + 3 < rest.size() && HexValue(rest[i + 2]) >= 0 &&
                   HexValue(rest[i + 3]) >= 0) {
            text += char(HexValue(rest[i + 2]) * 16 + HexValue(rest[i + 3]));
            i += 4;
        } else {
            return std::nullopt;
        }
    }
    if (i >= rest.size()) {
        return std::nullopt;
    }
    rest.remove_prefix(i + 1);
    return text;
}

// Reads a bare token up to one of the stop characters.
std::string TakeToken(std::string_view& rest, std::string_view stops) {
    // With no stop character left, the whole remainder is the token; a stop character that is
    // found stays in rest for the caller to check.
    const size_t end = rest.find_first_of(stops);
    std::string token(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return token;
}

std::optional<std::string> TakeValue(std::string_view& rest, std::string_view stops) {
    if (!rest.empty() && rest.front() == '"') {
        return TakeText(rest);
    }
    return TakeToken(rest, stops);
}

bool TakeLiteral(std::string_view& rest, std::string_view literal) {
    if (rest.substr(0, literal.size()) != literal) {
        return false;
    }
    rest.remove_prefix(literal.size());
    return true;
}

} // namespace

std::string QuoteText(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        // As a signed char, bytes from 0x80 up would be negative and fall under the 0x20 test, so
        // the comparison uses the unsigned value.
        const auto byte = uint8_t(c);
        if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string_view JournalLineFunction(std::string_view line) {
    // Without a parenthesis find gives npos, and the whole line comes back.
    return line.substr(0, line.find('('));
}

std::optional<JournalEntry> ParseJournalLine(std::string_view line) {
    JournalEntry entry;
    entry.line = std::string(line);
    const size_t open = line.find('(');
    if (open == std::string_view::npos || open == 0) {
        return std::nullopt;
    }
    entry.function = std::string(line.substr(0, open));
    std::string_view rest = line.substr(open + 1);

    // An empty list has to be caught first, because TakeToken would accept an empty argument
    // before the parenthesis.
    if (!TakeLiteral(rest, ")")) {
        for (;;) {
            std::optional<std::string> arg = TakeValue(rest, ",)");
            if (!arg) {
                return std::nullopt;
            }
            entry.args.push_back(std::move(*arg));
            if (TakeLiteral(rest, ")")) {
                break;
            }
            if (!TakeLiteral(rest, ", ")) {
                return std::nullopt;
            }
        }
    }
    if (!TakeLiteral(rest, " -> ")) {
        return std::nullopt;
    }
    // The token ends at the space before the first output, which the loop below expects to find.
    const std::optional<int64_t> result = ParseInteger(TakeToken(rest, " "));
    if (!result) {
        return std::nullopt;
    }
    entry.result = int32_t(*result);

    while (TakeLiteral(rest, " ")) {
        std::string key = TakeToken(rest, "= ");
        if (key.empty() || !TakeLiteral(rest, "=")) {
            return std::nullopt;
        }
        // Only a space ends a bare output, so a list such as 1,2,3 stays one value; among the
        // arguments a comma would end it.
        std::optional<std::string> value = TakeValue(rest, " ");
        if (!value) {
            return std::nullopt;
        }
        entry.outputs.emplace_back(std::move(key), std::move(*value));
    }
    if (!rest.empty()) {
        return std::nullopt;
    }
    return entry;
}

} // namespace palmsim

namespace palmsim {

std::optional<std::string> JournalEntry::Output(std::string_view key) const {
    // When a key occurs twice, the first output wins.
    for (const auto& [k, v] : outputs) {
        if (k == key) {
            return v;
        }
    }
    return std::nullopt;
}

} // namespace palmsim
