/*
 * Reads world.ini into a WorldDescription and writes one back. ParseWorldFile takes the sections
 * kind by kind, not in file order, and a SectionReader turns each value into its type; the first
 * bad value throws WorldInvalid, so no half-read world is returned. FormatWorldFile writes every
 * fault as a [Fault] section, also those that came from the short form in [Faults]. A key or
 * default changed on one side must be changed on the other.
 */
#include "WorldFile.h"

#include "IniDocument.h"
#include "IniValues.h"

#include <limits>

namespace palmsim {

namespace {

// Reads the typed values of one section, naming the section and key in every complaint.
class SectionReader {
public:
    // Only a reference is kept, so the section must outlive the reader.
    explicit SectionReader(const IniSection& section) : section_(section) {}

    std::string Text(std::string_view key, std::string fallback = {}) const {
        return section_.Find(key).value_or(std::move(fallback));
    }

    template <typename T> T Number(std::string_view key, std::optional<T> fallback) const {
        const std::optional<std::string> text = section_.Find(key);
        if (!text) {
            // An empty fallback marks the key as required; Fail does not return, so the
            // dereference below has a value.
            if (!fallback) {
                Fail(key, "is required");
            }
            return *fallback;
        }
        const std::optional<int64_t> value = ParseInteger(*text);
        // Unsigned fields also take the negative spelling of their bit pattern, e.g. -1.
        constexpr int64_t kLowest = std::numeric_limits<T>::is_signed
                                        ? int64_t(std::numeric_limits<T>::min())
                                        : -int64_t(std::numeric_limits<T>::max() / 2) - 1;
        // For uint16_t the range is -32768 to 65535, and -1 becomes 65535 in the cast below; for
        // int32_t it is the type's own range.
        if (!value || *value < kLowest || *value > int64_t(std::numeric_limits<T>::max())) {
            Fail(key, "is not a number of the right size: \"" + *text + "\"");
        }
        return T(*value);
    }

    uint32_t MediaType(std::string_view key) const {
        const std::optional<std::string> text = section_.Find(key);
        if (!text) {
            // A missing key means media type 0, while a key with an unreadable value is an error.
            return 0;
        }
        const std::optional<uint32_t> value = ParseMediaType(*text);
        if (!value) {
            Fail(key, "is not a media type: \"" + *text + "\"");
        }
        return *value;
    }

    [[noreturn]] void Fail(std::string_view key, const std::string& why) const {
        throw WorldInvalid("[" + section_.name + "] " + std::string(key) + " " + why);
    }

private:
    const IniSection& section_;
};

std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) {
            item.remove_prefix(1);
        }
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) {
            item.remove_suffix(1);
        }
        // Blank items are dropped: "a, ,b" gives a and b.
        if (!item.empty()) {
            items.emplace_back(item);
        }
        text.remove_prefix(comma == text.npos ? text.size() : comma + 1);
    }
    return items;
}

Fault ReadFault(const IniSection& section) {
    const SectionReader read(section);
    Fault fault;
    fault.function = read.Text("Function");
    if (fault.function.empty()) {
        read.Fail("Function", "is required");
    }
    // Number would throw on a missing key without a fallback, so presence is tested first; a key
    // that is there must hold a valid number.
    if (section.Find("Code")) {
        fault.code = read.Number<int32_t>("Code", std::nullopt);
    }
    if (section.Find("Count")) {
        fault.count = read.Number<uint32_t>("Count", std::nullopt);
    }
    // Equal flags mean both are set or neither is, and both cases are refused.
    if (fault.code.has_value() == fault.count.has_value()) {
        read.Fail("Code", "or Count is required, and not both");
    }
    // 0, the default, puts no limit on which call the fault fits.
    fault.call = read.Number<uint32_t>("Call", 0u);
    fault.match = read.Text("Match");
    return fault;
}

std::string Decimal(int64_t value) {
    return std::to_string(value);
}

} // namespace

WorldDescription ParseWorldFile(std::string_view text) {
    const IniDocument doc = IniDocument::Parse(text);
    WorldDescription world;
    if (const IniSection* desktop = doc.Find("Desktop")) {
        world.corePath = SectionReader(*desktop).Text("CorePath");
        // Kept optional, so a missing key stays distinct from an empty answer.
        world.corePathAnswer = desktop->Find("CorePathAnswer");
    }

    for (const IniSection* section : doc.FindAll("User")) {
        const SectionReader read(*section);
        // Braced values are evaluated left to right and must follow the order of User's members;
        // ID has no fallback, so a user without one is refused.
        world.users.push_back(User{read.Text("Name"), read.Number<uint32_t>("ID", std::nullopt),
                                   read.Text("Directory"),
                                   read.Number<uint32_t>("ExpMgrVersion", 1u)});
    }
    for (const IniSection* section : doc.FindAll("Slot")) {
        const SectionReader read(*section);
        world.slots.push_back(Slot{read.Number<uint32_t>("User", std::nullopt),
                                   read.Number<uint32_t>("Ref", std::nullopt),
                                   read.MediaType("MediaType"), read.Text("DisplayName")});
    }
    for (const IniSection* section : doc.FindAll("Volume")) {
        const SectionReader read(*section);
        // Ref is the only required key here; for an empty Folder, VolumeFolder derives a name from
        // Ref.
        world.volumes.push_back(Volume{read.Number<uint16_t>("Ref", std::nullopt),
                                       read.MediaType("MediaType"),
                                       read.Text("Folder"),
                                       read.Number<uint16_t>("Slot", uint16_t(0)),
                                       {}});
    }
    if (const IniSection* faults = doc.Find("Faults")) {
        const SectionReader read(*faults);
        for (const auto& [key, value] : faults->entries) {
            if (EqualsNoCase(key, "Absent")) {
                for (std::string& name : SplitList(value)) {
                    world.absentLibraries.push_back(std::move(name));
                }
            } else if (EqualsNoCase(key, "KillAfterFilePut")) {
                world.killAfterFilePut = read.Number<uint32_t>(key, std::nullopt);
            } else {
                // A key that is neither of the two settings is itself a function name:
                // VFSFilePut=5 makes a fault that answers 5 for that function.
                Fault fault;
                fault.function = key;
                fault.code = read.Number<int32_t>(key, std::nullopt);
                world.faults.push_back(std::move(fault));
            }
        }
    }
    // These come after the short forms from [Faults], and FindFault takes the first that fits, so
    // a short form for the same function wins.
    for (const IniSection* section : doc.FindAll("Fault")) {
        world.faults.push_back(ReadFault(*section));
    }
    return world;
}

std::string FormatWorldFile(const WorldDescription& world) {
    IniDocument doc;
    // This reference must be done with before the next Add, which may move the sections.
    IniSection& desktop = doc.Add("Desktop");
    desktop.Add("CorePath", world.corePath);
    if (world.corePathAnswer) {
        desktop.Add("CorePathAnswer", *world.corePathAnswer);
    }
    for (const User& user : world.users) {
        IniSection& section = doc.Add("User");
        section.Add("Name", user.name);
        section.Add("ID", Decimal(user.id));
        section.Add("Directory", user.directory);
        section.Add("ExpMgrVersion", Decimal(user.expMgrVersion));
    }
    for (const Slot& slot : world.slots) {
        IniSection& section = doc.Add("Slot");
        section.Add("User", Decimal(slot.userId));
        section.Add("Ref", Decimal(slot.ref));
        section.Add("MediaType", FormatMediaType(slot.mediaType));
        section.Add("DisplayName", slot.displayName);
    }
    for (const Volume& volume : world.volumes) {
        IniSection& section = doc.Add("Volume");
        section.Add("Ref", Decimal(volume.ref));
        section.Add("MediaType", FormatMediaType(volume.mediaType));
        // Left out when empty, so that reading it back gives an empty folder again and the derived
        // name still applies.
        if (!volume.folder.empty()) {
            section.Add("Folder", volume.folder);
        }
        section.Add("Slot", Decimal(volume.slotRef));
    }
    if (!world.absentLibraries.empty() || world.killAfterFilePut != 0) {
        IniSection& section = doc.Add("Faults");
        if (!world.absentLibraries.empty()) {
            std::string list;
            for (const std::string& name : world.absentLibraries) {
                // SplitList trims the space after each comma when the list is read back.
                list += (list.empty() ? "" : ", ") + name;
            }
            section.Add("Absent", list);
        }
        if (world.killAfterFilePut != 0) {
            section.Add("KillAfterFilePut", Decimal(world.killAfterFilePut));
        }
    }
    // The order is kept because the first fitting fault wins; Call 0 and an empty match are the
    // reader's defaults and are left out.
    for (const Fault& fault : world.faults) {
        IniSection& section = doc.Add("Fault");
        section.Add("Function", fault.function);
        if (fault.code) {
            section.Add("Code", Decimal(*fault.code));
        }
        if (fault.count) {
            section.Add("Count", Decimal(*fault.count));
        }
        if (fault.call != 0) {
            section.Add("Call", Decimal(fault.call));
        }
        if (!fault.match.empty()) {
            section.Add("Match", fault.match);
        }
    }
    return doc.Format();
}

} // namespace palmsim
