#include "StepDecoder.h"

#include "CodeTable.h"
#include "WindowReader.h"

namespace docsift {

namespace {

// Everything a step may write goes through here; the loop has checked that there is room.
void Emit(uint16_t shown, uint8_t* buffer, int32_t& written) {
    if (shown != kNoOutput) {
        buffer[written++] = static_cast<uint8_t>(shown);
    }
}

void TakeCode(WordPerfectStreamState& state, uint8_t code, uint8_t* buffer, int32_t& written) {
    const CodeAction& action = kCodes[code];
    const bool visible = state.suppressDepth == 0;
    const uint16_t shown = visible ? ShownTableFor(state.cyrillic != 0)[code] : kNoOutput;
    switch (action.kind) {
    case CodeKind::Single:
    case CodeKind::FixedGroup:
        Emit(shown, buffer, written);
        state.position += action.length;
        break;
    case CodeKind::VariableGroup:
        // One output byte per group, whatever it holds; then on to the size field.
        Emit(shown, buffer, written);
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
    case DecoderState::GroupSizeHigh:
        // The position stands 3 bytes into the group; the next code lies at its start plus its
        // length.
        state.position += VariableGroupLength(state.pendingByte, byte) - 3u;
        state.decoderState = DecoderState::AtCode;
        break;
    case DecoderState::CharNumber:
        state.pendingByte = byte;
        state.position += 1;
        state.decoderState = DecoderState::CharSet;
        break;
    case DecoderState::CharSet:
        Emit(ExtendedCharOutput(state.pendingByte, byte), buffer, written);
        state.position += 2; // the set byte and the group's closing byte
        state.decoderState = DecoderState::AtCode;
        break;
    case DecoderState::SuppressionType:
        state.suppressDepth = DepthAfterSuppression(state.suppressDepth, byte);
        // Past the type byte and the rest of the group.
        state.position += kCodes[0xF1].length - 1u;
        state.decoderState = DecoderState::AtCode;
        break;
    case DecoderState::RawCopy:
        buffer[written++] = byte;
        state.position += 1;
        break;
    }
}

} // namespace docsift
