/*
 * Converts between conduits.ini text and registration entries by way of an IniDocument. Parsing
 * keeps the order of the sections, and an optional field stays unset when its key is missing;
 * formatting leaves unset fields out, so unset and empty are written differently.
 */
#include "RegistrationsFile.h"

#include "IniDocument.h"
#include "IniValues.h"

namespace palmsim {

namespace {

std::optional<int32_t> NumberOf(const IniSection& section, std::string_view key) {
    const std::optional<std::string> text = section.Find(key);
    // A missing key, text that is not a number and a value outside 32 bits all end as unset;
    // 2147483648, for instance, is one too large.
    const std::optional<int64_t> value = text ? ParseInteger(*text) : std::nullopt;
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        return std::nullopt;
    }
    return int32_t(*value);
}

void AddText(IniSection& section, const char* key, const std::optional<std::string>& value) {
    if (value) {
        section.Add(key, *value);
    }
}

void AddNumber(IniSection& section, const char* key, const std::optional<int32_t>& value) {
    if (value) {
        section.Add(key, std::to_string(*value));
    }
}

} // namespace

std::vector<Registration> ParseRegistrations(std::string_view text) {
    std::vector<Registration> entries;
    // FindAll hands out pointers into doc, so doc has to live as long as the loop.
    const IniDocument doc = IniDocument::Parse(text);
    for (const IniSection* section : doc.FindAll("Conduit")) {
        std::optional<std::string> creator = section->Find("Creator");
        // The check is for presence, so a Creator with an empty value passes.
        if (!creator) {
            continue;
        }
        Registration entry;
        entry.creator = std::move(*creator);
        entry.type = NumberOf(*section, "Type");
        entry.name = section->Find("Name");
        entry.title = section->Find("Title");
        entry.directory = section->Find("Directory");
        entry.priority = NumberOf(*section, "Priority");
        entry.info = section->Find("Info");
        entry.file = section->Find("File");
        entry.remote = section->Find("Remote");
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string FormatRegistrations(const std::vector<Registration>& entries) {
    IniDocument doc;
    for (const Registration& entry : entries) {
        // The reference points into the document's vector of sections, so it must be done with
        // before the next Add, which may move them.
        IniSection& section = doc.Add("Conduit");
        section.Add("Creator", entry.creator);
        AddNumber(section, "Type", entry.type);
        AddText(section, "Name", entry.name);
        AddText(section, "Title", entry.title);
        AddText(section, "Directory", entry.directory);
        AddNumber(section, "Priority", entry.priority);
        AddText(section, "Info", entry.info);
        AddText(section, "File", entry.file);
        AddText(section, "Remote", entry.remote);
    }
    return doc.Format();
}

} // namespace palmsim
