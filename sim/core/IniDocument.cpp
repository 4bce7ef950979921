/*
 * Parses INI text into sections of key and value pairs and formats them back. Parse goes line by
 * line and adds each pair to the section opened last; lookups ignore ASCII case. Order and
 * duplicates survive a parse and a format, but comments and skipped lines are not stored and so
 * are lost. Unquote and NeedsQuotes must stay in step, or values with outer spaces or quotes would
 * come back changed.
 */
#include "IniDocument.h"

namespace palmsim {

namespace {

// Only A to Z are folded, whatever the locale; bytes above 127 must match exactly.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A value wholly inside double quotes loses them, so texts may keep outer spaces.
std::string_view Unquote(std::string_view value) {
    // The size test matters for a lone quote, which is both front and back: size - 2 would wrap
    // round.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Says which values Parse would alter if they were written bare. A value already in quotes needs a
// second pair, because Unquote strips one: "a" is written as ""a"" and reads back as "a" with its
// quotes.
bool NeedsQuotes(std::string_view value) {
    if (value.empty()) {
        return false;
    }
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    return isSpace(value.front()) || isSpace(value.back()) ||
           (value.size() >= 2 && value.front() == '"' && value.back() == '"');
}

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// With duplicate keys the first one wins, since Add appends without looking for an earlier entry.
std::optional<std::string> IniSection::Find(std::string_view key) const {
    for (const auto& [k, v] : entries) {
        if (EqualsNoCase(k, key)) {
            return v;
        }
    }
    return std::nullopt;
}

void IniSection::Add(std::string key, std::string value) {
    entries.emplace_back(std::move(key), std::move(value));
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    IniSection* current = nullptr;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Lines are split at the line feed alone; Trim then takes off the carriage return of a
        // CRLF ending.
        std::string_view line = Trim(text.substr(0, end));
        // A last line without a line feed uses up the whole text; end + 1 would wrap to 0 there
        // and the loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // For "[a]" close is 2, so one character is taken from index 1; without a "]" the rest
            // of the line is the name. The pointer is replaced at every header, so it is never
            // used after a later Add, which may move the sections.
            current = &doc.Add(
                std::string(Trim(line.substr(1, close == line.npos ? line.npos : close - 1))));
            continue;
        }
        // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c".
        const size_t eq = line.find('=');
        if (current == nullptr || eq == std::string_view::npos) {
            continue; // keys before any section, and lines without '=', mean nothing
        }
        // The value is trimmed before it is unquoted: the quotes must be outermost to be seen, and
        // spaces inside them must stay.
        current->Add(std::string(Trim(line.substr(0, eq))),
                     std::string(Unquote(Trim(line.substr(eq + 1)))));
    }
    return doc;
}

std::string IniDocument::Format() const {
    std::string out;
    for (const IniSection& section : sections) {
        // The blank line goes between sections only, not before the first.
        if (!out.empty()) {
            out += "\r\n";
        }
        out += "[" + section.name + "]\r\n";
        for (const auto& [key, value] : section.entries) {
            out += key + " = ";
            out += NeedsQuotes(value) ? "\"" + value + "\"" : value;
            out += "\r\n";
        }
    }
    return out;
}

// Gives the first section of that name. The pointer leads into this document's own sections, so
// adding one may invalidate it; the same holds for FindAll.
const IniSection* IniDocument::Find(std::string_view name) const {
    for (const IniSection& section : sections) {
        if (EqualsNoCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

std::vector<const IniSection*> IniDocument::FindAll(std::string_view name) const {
    std::vector<const IniSection*> found;
    for (const IniSection& section : sections) {
        if (EqualsNoCase(section.name, name)) {
            found.push_back(&section);
        }
    }
    return found;
}

// Always appends, even when the name exists, so repeated sections stay apart and FindAll can
// return each of them.
IniSection& IniDocument::Add(std::string name) {
    sections.push_back(IniSection{std::move(name), {}});
    return sections.back();
}

} // namespace palmsim
