#include "StepDecoder.h"

#include "CharacterMapping.h"
#include "CodeTable.h"
#include "WindowReader.h"

#include <algorithm>

namespace docsift {

namespace {

constexpr uint8_t kOpenSuppression = 0;
constexpr uint8_t kCloseSuppression = 1;

// Everything a step may write goes through here; the loop has checked that there is room.
void Emit(uint8_t byte, uint8_t* buffer, int32_t& written) {
    buffer[written++] = byte;
}

void TakeCode(WordPerfectStreamState& state, uint8_t code, uint8_t* buffer, int32_t& written) {
    const CodeAction& action = CodeTable[code];
    const bool visible = state.suppressDepth == 0;
    switch (action.kind) {
    case CodeKind::Single:
        if (action.writes && visible) {
            Emit(action.output, buffer, written);
        }
        state.position += 1;
        break;
    case CodeKind::Character:
        if (visible) {
            Emit(MapSingleByte(code, state.cyrillic != 0), buffer, written);
        }
        state.position += 1;
        break;
    case CodeKind::VariableGroup:
        // One output byte per group, whatever it holds; then on to the size field.
        if (action.writes && visible) {
            Emit(action.output, buffer, written);
        }
        state.position += 2;
        state.decoderState = DecoderState::GroupSizeLow;
        break;
    case CodeKind::ExtendedCharacter:
        if (visible) {
            state.position += 1;
            state.decoderState = DecoderState::CharNumber;
        } else {
            state.position += action.length;
        }
        break;
    case CodeKind::Suppression:
        state.position += 1;
        state.decoderState = DecoderState::SuppressionType;
        break;
    case CodeKind::FixedGroup:
        state.position += action.length;
        break;
    }
}

} // namespace

void TakeStep(WordPerfectStreamState& state, uint8_t* buffer, int32_t& written) {
    const uint8_t byte = CurrentByte(state);
    switch (state.decoderState) {
    case DecoderState::AtCode:
        TakeCode(state, byte, buffer, written);
        break;
    case DecoderState::GroupSizeLow:
        state.pendingByte = byte;
        state.position += 1;
        state.decoderState = DecoderState::GroupSizeHigh;
        break;
    case DecoderState::GroupSizeHigh: {
        // The size counts the whole group from its code byte, so the next code lies at the
        // group's start plus size; the position now stands 3 bytes into the group. A size below
        // the 4-byte head would lead back into the head (for 0, onto the code itself, forever),
        // so such a group is taken as its head alone: the walk goes on right after the size.
        const uint16_t size = std::max<uint16_t>(
            static_cast<uint16_t>(state.pendingByte | byte << 8), kGroupHeadLength);
        state.position += size - 3u;
        state.decoderState = DecoderState::AtCode;
        break;
    }
    case DecoderState::CharNumber:
        state.pendingByte = byte;
        state.position += 1;
        state.decoderState = DecoderState::CharSet;
        break;
    case DecoderState::CharSet:
        if (const auto mapped = MapExtendedChar(state.pendingByte, byte)) {
            Emit(*mapped, buffer, written);
        }
        state.position += 2; // the set byte and the group's closing byte
        state.decoderState = DecoderState::AtCode;
        break;
    case DecoderState::SuppressionType:
        if (byte == kOpenSuppression) {
            // Saturates rather than wrapping round to 0 and showing suppressed text.
            if (state.suppressDepth < UINT8_MAX) {
                ++state.suppressDepth;
            }
        } else if (byte == kCloseSuppression && state.suppressDepth > 0) {
            --state.suppressDepth;
        }
        state.position += 4; // the rest of the 5-byte group
        state.decoderState = DecoderState::AtCode;
        break;
    case DecoderState::RawCopy:
        Emit(byte, buffer, written);
        state.position += 1;
        break;
    }
}

} // namespace docsift
