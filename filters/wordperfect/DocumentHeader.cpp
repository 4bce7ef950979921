#include "DocumentHeader.h"

#include "WindowReader.h"

#include <array>
#include <cstring>
#include <string_view>

namespace docsift {

namespace {

constexpr uint32_t kIndexAreaOffset = 512;
constexpr uint8_t kMajorVersion = 2;
constexpr uint32_t kHeaderBound = 48; // what may be read before the declared size is known
constexpr uint32_t kIndexEntryLength = 14;
constexpr uint8_t kNamePacketType = 6;
constexpr std::string_view kCyrillicName = "Cyrillic";

// The name of a type-6 packet, as far as it is kept.
struct PacketName {
    std::array<char, 255> chars;
    uint8_t length = 0;

    bool Is(std::string_view name) const {
        return name.size() == length && std::memcmp(chars.data(), name.data(), length) == 0;
    }
};

// Advance by n, then collect a name of one character per 2-byte unit, ended by a unit whose first
// byte is 0. Characters beyond the 255th are read and dropped.
ReadStatus ReadPacketName(FilteredStream& stream, WordPerfectStreamState& state, uint32_t n,
                          PacketName& name) {
    ReadStatus status = AdvanceBy(stream, state, n);
    if (!status.ok()) {
        return status;
    }
    name.length = 0;
    while (CurrentByte(state) != 0) {
        if (name.length < name.chars.size()) {
            name.chars[name.length++] = static_cast<char>(CurrentByte(state));
        }
        status = AdvanceBy(stream, state, 2);
        if (!status.ok()) {
            return status;
        }
    }
    return ReadStatus::Ok();
}

// Makes the byte at file offset `offset` the current one, loading its chunk when it lies
// outside the loaded one.
ReadStatus MoveTo(FilteredStream& stream, WordPerfectStreamState& state, uint32_t offset) {
    state.position = offset - state.windowStart;
    if (state.position >= state.windowCount) {
        return RefillWindow(stream, state);
    }
    return ReadStatus::Ok();
}

bool ByteIs(ReadStatus status, const WordPerfectStreamState& state, uint8_t expected) {
    return status.ok() && CurrentByte(state) == expected;
}

// Checks the header fields, scans the index area for the last type-6 packet and reads its
// name. False when the file is not a recognised document or any read did not succeed (host
// failures included: the caller then rewinds, as for an unrecognised file).
bool WalkHeaderAndIndex(FilteredStream& stream, WordPerfectStreamState& state) {
    // Bytes 0-3: 0xFF "WPC". An empty first read is a mismatch.
    if (state.windowCount == 0 || CurrentByte(state) != 0xFF) {
        return false;
    }
    for (const uint8_t expected : {0x57, 0x50, 0x43}) {
        if (!ByteIs(AdvanceBy(stream, state, 1), state, expected)) {
            return false;
        }
    }
    // Bytes 4-7: the document area's offset, which must lie beyond the index area's start.
    if (!ReadDWord(stream, state, 1, state.documentOffset).ok() ||
        state.documentOffset <= kIndexAreaOffset) {
        return false;
    }
    // Byte 10: major version.
    if (!ByteIs(AdvanceBy(stream, state, 3), state, kMajorVersion)) {
        return false;
    }
    // Bytes 14-15: the index area's offset.
    uint16_t indexOffset = 0;
    if (!ReadWord(stream, state, 4, indexOffset).ok() || indexOffset != kIndexAreaOffset) {
        return false;
    }
    // Bytes 20-23: the declared file size, from now on the bound for all reading.
    uint32_t declaredSize = 0;
    if (!ReadDWord(stream, state, 5, declaredSize).ok() || declaredSize <= state.documentOffset) {
        return false;
    }
    state.declaredSize = declaredSize;

    // Index entry 0, bytes 2-3: the number of entries, entry 0 included. Stepping back two
    // bytes leaves the position one byte into entry 0, so that each further 14-byte step lands
    // on the next entry's type byte.
    uint16_t entries = 0;
    if (!MoveTo(stream, state, kIndexAreaOffset).ok() ||
        !ReadWord(stream, state, 2, entries).ok()) {
        return false;
    }
    state.position -= 2;

    // The last type-6 entry wins: the scan runs over all entries.
    uint32_t packetSize = 0;
    uint32_t packetOffset = 0;
    for (uint32_t entry = 1; entry < entries; ++entry) {
        if (!AdvanceBy(stream, state, kIndexEntryLength).ok()) {
            return false;
        }
        if (CurrentByte(state) == kNamePacketType) {
            // Entry bytes 6-9: data size; 10-13: data offset. Then back onto the type byte.
            if (!ReadDWord(stream, state, 5, packetSize).ok() ||
                !ReadDWord(stream, state, 1, packetOffset).ok()) {
                return false;
            }
            state.position -= 12;
        }
    }

    // The packet opens with its own size, which must agree with the entry; the name starts at
    // packet byte 7.
    state.cyrillic = 0;
    if (packetOffset != 0) {
        uint16_t leadingSize = 0;
        if (!MoveTo(stream, state, packetOffset).ok() ||
            !ReadWord(stream, state, 0, leadingSize).ok() || leadingSize != packetSize) {
            return false;
        }
        PacketName name;
        if (!ReadPacketName(stream, state, 6, name).ok()) {
            return false;
        }
        state.cyrillic = name.Is(kCyrillicName) ? 1 : 0;
    }

    // Decoding starts on the document area; the first Read loads it when it lies outside the
    // loaded chunk (before it, when the packet lay further on).
    state.suppressDepth = 0;
    state.decoderState = DecoderState::AtCode;
    state.position = state.documentOffset - state.windowStart;
    return true;
}

} // namespace

int32_t RewindToRaw(FilteredStream& stream, WordPerfectStreamState& state) {
    int32_t distance = 0;
    uint32_t newPosition = 0;
    const int32_t code = stream.SeekProc(&stream, &distance, &newPosition, filter::kSeekFromStart);
    if (code != 0) {
        return code;
    }
    // declaredSize keeps its value: in raw copy it can only select raw copy again.
    state.windowStart = 0;
    state.documentOffset = 0;
    state.position = 0;
    state.windowCount = 0;
    state.cyrillic = 0;
    state.suppressDepth = 0;
    state.decoderState = DecoderState::RawCopy;
    return 0;
}

int32_t ParseDocumentHeader(FilteredStream& stream, WordPerfectStreamState& state) {
    int32_t delivered = 0;
    const int32_t code = stream.ReadProc(&stream, state.window, filter::kWindowSize, &delivered);
    if (code != 0) {
        return code;
    }
    TakeFirstChunk(state, delivered);
    state.declaredSize = kHeaderBound;
    state.documentOffset = 0;
    state.cyrillic = 0;
    state.suppressDepth = 0;
    state.pendingByte = 0;
    state.decoderState = DecoderState::RawCopy;
    if (WalkHeaderAndIndex(stream, state)) {
        return 0;
    }
    return RewindToRaw(stream, state);
}

} // namespace docsift
