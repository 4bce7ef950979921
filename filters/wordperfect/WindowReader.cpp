#include "WindowReader.h"

#include <algorithm>
#include <limits>

namespace docsift {

namespace {

// A host that reports more than it was asked for, or a negative count, gets no more than the
// window holds.
uint32_t ClampDelivery(int32_t delivered) {
    return static_cast<uint32_t>(std::clamp<int32_t>(delivered, 0, filter::kWindowSize));
}

// Moves the host stream from `from` to `to` with relative seeks. Offsets are unsigned 32-bit, so a
// distance can exceed what one signed 32-bit seek can express; such a move is made in steps.
ReadStatus SeekRelative(FilteredStream& stream, uint32_t from, uint32_t to) {
    int64_t remaining = static_cast<int64_t>(to) - static_cast<int64_t>(from);
    while (remaining != 0) {
        int32_t distance = static_cast<int32_t>(std::clamp<int64_t>(
            remaining, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        remaining -= distance;
        uint32_t newPosition = 0; // reported by the host, never needed
        const ReadStatus status = ReadStatus::FromHost(
            stream.SeekProc(&stream, &distance, &newPosition, filter::kSeekFromCurrent));
        if (!status.ok()) {
            return status;
        }
    }
    return ReadStatus::Ok();
}

} // namespace

void TakeFirstChunk(WordPerfectStreamState& state, int32_t delivered) {
    state.windowStart = 0;
    state.windowCount = ClampDelivery(delivered);
    state.position = 0;
}

ReadStatus RefillWindow(FilteredStream& stream, WordPerfectStreamState& state) {
    state.windowStart += state.windowCount; // where the host stream stands now
    // Compared unsigned, a target before the chunk (position wrapped around) also counts as
    // beyond it; the target's file offset is windowStart + position either way.
    if (state.position > state.windowCount) {
        const uint32_t target = state.windowStart + (state.position - state.windowCount);
        const ReadStatus moved = SeekRelative(stream, state.windowStart, target);
        if (!moved.ok()) {
            return moved;
        }
        state.windowStart = target;
    }
    int32_t delivered = 0;
    const ReadStatus read = ReadStatus::FromHost(
        stream.ReadProc(&stream, state.window, filter::kWindowSize, &delivered));
    if (!read.ok()) {
        return read;
    }
    state.windowCount = ClampDelivery(delivered);
    state.position = 0;
    if (state.windowCount == 0) {
        return ReadStatus::EndOfData();
    }
    if (static_cast<uint64_t>(state.windowStart) + state.windowCount > state.declaredSize) {
        return ReadStatus::PastDeclaredSize();
    }
    return ReadStatus::Ok();
}

ReadStatus AdvanceBy(FilteredStream& stream, WordPerfectStreamState& state, uint32_t n) {
    state.position += n;
    if (state.position < state.windowCount) {
        return ReadStatus::Ok();
    }
    return RefillWindow(stream, state);
}

ReadStatus ReadWord(FilteredStream& stream, WordPerfectStreamState& state, uint32_t n,
                    uint16_t& value) {
    ReadStatus status = AdvanceBy(stream, state, n);
    if (!status.ok()) {
        return status;
    }
    value = CurrentByte(state);
    status = AdvanceBy(stream, state, 1);
    if (!status.ok()) {
        return status;
    }
    value = static_cast<uint16_t>(value | CurrentByte(state) << 8);
    return ReadStatus::Ok();
}

ReadStatus ReadDWord(FilteredStream& stream, WordPerfectStreamState& state, uint32_t n,
                     uint32_t& value) {
    ReadStatus status = AdvanceBy(stream, state, n);
    if (!status.ok()) {
        return status;
    }
    value = CurrentByte(state);
    for (int shift = 8; shift < 32; shift += 8) {
        status = AdvanceBy(stream, state, 1);
        if (!status.ok()) {
            return status;
        }
        value |= static_cast<uint32_t>(CurrentByte(state)) << shift;
    }
    return ReadStatus::Ok();
}

} // namespace docsift
