// Builds small WordPerfect documents for the tests: header, index area with its entries, packet
// data and a document area of codes, plus the code groups that go into a document area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docsifttest {

// Document-area codes.
std::string VariableGroup(uint8_t code, std::string_view contents = {});
// A variable-length group with a size field of its own choosing; `contents` may be shorter or
// longer than the size says.
std::string VariableGroupSized(uint8_t code, uint16_t size, std::string_view contents = {});
std::string ExtendedChar(uint8_t number, uint8_t set);
std::string Suppression(uint8_t type);
// A fixed-length group 0xF2-0xFE, its further bytes filled with `filler`.
std::string FixedGroup(uint8_t code, char filler);

// The data of a name packet: its own size, five unexamined bytes, then one character per 2-byte
// unit and a terminating unit.
std::string NamePacketData(std::string_view name);

struct Packet {
    uint8_t type = 6;
    std::string data;
    std::optional<uint32_t> indexedSize; // the entry's size; by default the data's length
    std::optional<uint32_t> offset; // by default right behind the index area or the last packet
};

struct WordPerfectDocument {
    std::string codes;
    std::vector<Packet> packets;
    std::optional<uint32_t> documentOffset; // by default behind the packets, on a 16-byte boundary
    std::optional<uint32_t> declaredSize;   // by default the file's length
    std::string trailing;                   // bytes behind the document area

    // Pieces are laid out at their offsets; what lies between them is zero.
    std::string Build() const;
};

// A document with this document area and, when given, a name packet.
std::string Document(std::string_view codes, std::optional<std::string_view> packetName = {});

// `bytes` with `length` bytes at `offset` replaced by the little-endian value.
std::string Patched(std::string bytes, size_t offset, uint32_t value, size_t length);

} // namespace docsifttest
