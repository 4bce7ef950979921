/*
 * Parses the text of a world file into a palmsim::World, line by line. ReadWorldFile empties the
 * lists, feeds each line to one LineReader, and fills in default card folders at the end. The
 * reader remembers the open section, and a key applies to the entry that the latest header added,
 * so the order of lines matters. Unknown sections and keys are skipped, but a bad number or media
 * type in a known key throws with its line number.
 */
#include "WorldFileReader.h"

#include "CommandLine.h"
#include "HostError.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hotsync {
namespace {

// Returns a view into the same text, without copying. It also removes the carriage return of a
// CRLF line, as the caller splits at the line feed only. The casts are needed because isspace is
// undefined for negative values other than EOF.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Applied to section names and keys, which makes them case-insensitive; values keep their case.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// The sections the host reads; every other section is passed over.
enum class Section { Other, Desktop, User, Slot, Volume };

Section SectionNamed(const std::string& name) {
    if (name == "desktop") {
        return Section::Desktop;
    }
    if (name == "user") {
        return Section::User;
    }
    if (name == "slot") {
        return Section::Slot;
    }
    if (name == "volume") {
        return Section::Volume;
    }
    return Section::Other;
}

// Holds the state that spans lines: the open section and the line count. While section_ is User,
// Slot or Volume, the matching vector has at least one element, because OpenSection sets the
// section and appends together. Assign relies on this when it calls back().
class LineReader {
public:
    explicit LineReader(palmsim::World& world) : world_(world) {}

    void Read(std::string_view line) {
        // Counted before any line is skipped, so blank lines and comments are included and the
        // number in an error matches the file.
        ++number_;
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            return;
        }
        // The two brackets differ, so the line has at least two characters here and size() - 2
        // cannot wrap. "[]" gives an empty name, which is an unknown section.
        if (line.front() == '[' && line.back() == ']') {
            OpenSection(Lower(Trim(line.substr(1, line.size() - 2))));
            return;
        }
        // Only the first equals sign separates: "Name=a=b" stores "a=b". A line without one is
        // ignored.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return;
        }
        std::string_view value = Trim(line.substr(equals + 1));
        // Quotes come off after trimming, so spaces inside them survive. The size test keeps a
        // lone quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        Assign(Lower(Trim(line.substr(0, equals))), std::string(value));
    }

private:
    void OpenSection(const std::string& name) {
        section_ = SectionNamed(name);
        if (section_ == Section::User) {
            world_.users.emplace_back();
        } else if (section_ == Section::Slot) {
            world_.slots.emplace_back();
        } else if (section_ == Section::Volume) {
            world_.volumes.emplace_back();
            // Empty marks a volume with no folder given; ReadWorldFile looks for this mark after
            // the last line.
            world_.volumes.back().folder.clear();
        }
    }

    void Assign(const std::string& key, const std::string& value) {
        switch (section_) {
        case Section::Desktop:
            if (key == "corepath") {
                world_.corePath = value;
            }
            break;
        case Section::User: {
            palmsim::User& user = world_.users.back();
            if (key == "name") {
                user.name = value;
            } else if (key == "id") {
                user.id = Number(value);
            } else if (key == "directory") {
                user.directory = value;
            }
            break;
        }
        case Section::Slot: {
            palmsim::Slot& slot = world_.slots.back();
            if (key == "user") {
                slot.userId = Number(value);
            } else if (key == "ref") {
                slot.ref = Number(value);
            } else if (key == "mediatype") {
                slot.mediaType = MediaType(value);
            } else if (key == "displayname") {
                slot.displayName = value;
            }
            break;
        }
        case Section::Volume: {
            palmsim::Volume& volume = world_.volumes.back();
            if (key == "ref") {
                volume.ref = uint16_t(Number(value));
            } else if (key == "mediatype") {
                volume.mediaType = MediaType(value);
            } else if (key == "folder") {
                volume.folder = value;
            } else if (key == "slot") {
                volume.slotRef = uint16_t(Number(value));
            }
            break;
        }
        // Also covers keys that stand before the first header.
        case Section::Other:
            break;
        }
    }

    uint32_t Number(const std::string& value) const {
        const std::optional<uint32_t> number = ParseNumber(value);
        if (!number) {
            // Fail does not return, so the dereference below is reached only with a value.
            Fail("\"" + value + "\" is not a number");
        }
        return *number;
    }

    uint32_t MediaType(const std::string& value) const {
        const std::optional<uint32_t> type = ParseMediaType(value);
        if (!type) {
            Fail("\"" + value + "\" is not a media type");
        }
        return *type;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw HostError(kExitWorld, "world.ini line " + std::to_string(number_) + ": " + what);
    }

    palmsim::World& world_;
    Section section_ = Section::Other;
    int number_ = 0;
};

} // namespace

// Four characters that are not all digits form a code, while "1234" is read as a number. An empty
// value counts as all digits and goes to ParseNumber as well.
std::optional<uint32_t> ParseMediaType(std::string_view value) {
    const bool allDigits = std::all_of(value.begin(), value.end(),
                                       [](unsigned char c) { return std::isdigit(c) != 0; });
    if (value.size() == 4 && !allDigits) {
        uint32_t code = 0;
        for (const char c : value) {
            // The first character ends up in the most significant byte: "sdig" becomes 0x73646967.
            // The uint8_t cast stops a negative char from setting the higher bits.
            code = code << 8 | uint8_t(c);
        }
        return code;
    }
    return ParseNumber(std::string(value));
}

void ReadWorldFile(std::string_view text, palmsim::World& world) {
    world.corePath.clear(); // no [Desktop] CorePath: the core folder is the world folder
    world.users.clear();
    world.slots.clear();
    world.volumes.clear();
    LineReader reader(world);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        reader.Read(text.substr(0, end));
        // Consumes the line with its line feed. A last line without one takes the rest of the
        // text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // A volume without a folder plays its card in "card<ref>", as the simulated VFS does.
    for (palmsim::Volume& volume : world.volumes) {
        // Waits until all lines are read because a volume's reference may come anywhere in its
        // section; reference 2 gives "card2".
        if (volume.folder.empty()) {
            volume.folder = "card" + std::to_string(volume.ref);
        }
    }
}

} // namespace hotsync
