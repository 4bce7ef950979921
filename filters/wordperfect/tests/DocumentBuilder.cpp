/*
 * Assembles document files in memory from codes and packets. Build first works out where the
 * index, the packets and the document area go, then writes them into one zero-filled string and
 * adds the header last, once the offsets and the size are known. The group functions return byte
 * strings to be joined into the codes, and Patched damages a finished file at a chosen place.
 */
#include "DocumentBuilder.h"

#include <algorithm>

namespace docsifttest {

namespace {

constexpr uint32_t kIndexOffset = 512;
constexpr uint32_t kEntryLength = 14;

// Grows the file with zeros when needed and never shrinks it. Where two pieces overlap, the later
// call wins.
void Put(std::string& file, size_t offset, std::string_view bytes) {
    if (file.size() < offset + bytes.size()) {
        file.resize(offset + bytes.size(), '\0');
    }
    file.replace(offset, bytes.size(), bytes);
}

std::string Little(uint32_t value, size_t length) {
    std::string bytes;
    for (size_t i = 0; i < length; ++i) {
        // Lowest byte first: 0x0204 in two bytes becomes 04 02. The length may be at most 4, as a
        // 32-bit value cannot be shifted further.
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    }
    return bytes;
}

} // namespace

std::string VariableGroupSized(uint8_t code, uint16_t size, std::string_view contents) {
    return std::string(1, static_cast<char>(code)) + '\x01' + Little(size, 2) +
           std::string(contents);
}

std::string VariableGroup(uint8_t code, std::string_view contents) {
    // The size counts the four-byte head, so empty contents give 4. Contents may be at most 65531
    // bytes for the sum to fit.
    return VariableGroupSized(code, static_cast<uint16_t>(4 + contents.size()), contents);
}

std::string ExtendedChar(uint8_t number, uint8_t set) {
    return {'\xF0', static_cast<char>(number), static_cast<char>(set), '\xF0'};
}

std::string Suppression(uint8_t type) {
    return {'\xF1', static_cast<char>(type), '\x00', '\x00', '\x00'};
}

std::string FixedGroup(uint8_t code, char filler) {
    // Lengths include the code itself: 0xF9 is entry 7, length 5, so the code is followed by four
    // filler bytes. Codes outside the range would index outside the table.
    static constexpr uint8_t kLengths[] = {3, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 8, 8}; // 0xF2-0xFE
    return static_cast<char>(code) + std::string(kLengths[code - 0xF2] - 1u, filler);
}

std::string NamePacketData(std::string_view name) {
    std::string units;
    for (char c : name) {
        units += c;
        units += '\x7E'; // the unit's second byte is never looked at
    }
    units += std::string(2, '\0');
    const std::string rest = std::string("\x11\x22\x33\x44\x55", 5) + units;
    // The size counts its own two bytes. For "Cyrillic" that is 2 + 5 + 16 + 2 = 25, the same as
    // the length of the returned data.
    return Little(static_cast<uint32_t>(2 + rest.size()), 2) + rest;
}

std::string WordPerfectDocument::Build() const {
    std::string file;
    const uint32_t entries = 1 + static_cast<uint32_t>(packets.size());
    uint32_t next = kIndexOffset + entries * kEntryLength;

    // The first entry stands for the index itself and is included in the count. Like the others it
    // is 14 bytes long.
    std::string index = std::string(2, '\x02') + Little(entries, 2) + std::string(10, '\0');
    std::vector<std::pair<uint32_t, const Packet*>> placed;
    for (const Packet& packet : packets) {
        const uint32_t offset = packet.offset.value_or(next);
        // Only packets without an offset of their own take up room in the running layout.
        if (!packet.offset) {
            next += static_cast<uint32_t>(packet.data.size());
        }
        index += std::string(1, '\x08') + static_cast<char>(packet.type) + std::string(4, '\0') +
                 Little(packet.indexedSize.value_or(static_cast<uint32_t>(packet.data.size())), 4) +
                 Little(offset, 4);
        placed.emplace_back(offset, &packet);
    }
    // Rounds up to a multiple of 16: with no packets the index ends at 526 and the codes start at
    // 528.
    const uint32_t documentAt = documentOffset.value_or((next + 15) / 16 * 16);

    Put(file, kIndexOffset, index);
    Put(file, documentAt, codes);
    for (const auto& [offset, packet] : placed) {
        Put(file, offset, packet->data);
    }
    // Read before the trailing bytes are added, so by default they are not counted.
    const uint32_t size = declaredSize.value_or(static_cast<uint32_t>(file.size()));
    file += trailing;

    std::string header(24, '\0');
    header.replace(0, 4, "\xFFWPC");
    header.replace(4, 4, Little(documentAt, 4));
    header[8] = 1;  // product
    header[9] = 10; // file type
    header[10] = 2; // major version
    header[11] = 1; // minor version
    header.replace(14, 2, Little(kIndexOffset, 2));
    header.replace(20, 4, Little(size, 4));
    Put(file, 0, header);
    return file;
}

std::string Document(std::string_view codes, std::optional<std::string_view> packetName) {
    WordPerfectDocument document;
    document.codes = codes;
    if (packetName) {
        document.packets.push_back({6, NamePacketData(*packetName), {}, {}});
    }
    return document.Build();
}

std::string Patched(std::string bytes, size_t offset, uint32_t value, size_t length) {
    bytes.replace(offset, length, Little(value, length));
    return bytes;
}

} // namespace docsifttest
