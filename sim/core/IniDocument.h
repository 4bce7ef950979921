// A small INI document that keeps sections and keys in file order and allows repeated sections,
// which the world and registration files use for their lists. Names compare without regard to
// ASCII case; values are kept as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace palmsim {

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;

    // The value of the first entry with this key.
    std::optional<std::string> Find(std::string_view key) const;
    void Add(std::string key, std::string value);
};

struct IniDocument {
    std::vector<IniSection> sections;

    static IniDocument Parse(std::string_view text);
    std::string Format() const;

    // The first section with this name, or null.
    const IniSection* Find(std::string_view name) const;
    // Every section with this name, in file order.
    std::vector<const IniSection*> FindAll(std::string_view name) const;
    IniSection& Add(std::string name);
};

bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace palmsim
