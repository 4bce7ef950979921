#include "TextDecoder.h"

#include "BulkDecoder.h"
#include "ReadStatus.h"
#include "StepDecoder.h"
#include "WindowReader.h"

namespace docsift {

namespace {

// The loop around the steps: a step is taken only while the buffer has room, and a chunk is
// loaded only when a step needs a byte beyond the loaded one. `steps` takes at least one step
// and may take more, provided each is one the plain walk would take at that point.
template <typename Steps>
int32_t Decode(FilteredStream& stream, WordPerfectStreamState& state, uint8_t* buffer, int32_t size,
               int32_t& written, Steps steps) {
    while (written < size) {
        if (state.position >= state.windowCount) {
            const ReadStatus status = RefillWindow(stream, state);
            switch (status.kind()) {
            case ReadStatus::Kind::Ok:
                break;
            case ReadStatus::Kind::PastDeclaredSize:
                // From the first byte of this chunk on, the file is copied unchanged; a group
                // begun in the previous chunk is abandoned.
                state.decoderState = DecoderState::RawCopy;
                break;
            case ReadStatus::Kind::EndOfData:
                return 0;
            case ReadStatus::Kind::HostFailure:
                return status.hostCode();
            }
        }
        steps(state, buffer, size, written);
    }
    return 0;
}

} // namespace

int32_t DecodeText(FilteredStream& stream, WordPerfectStreamState& state, uint8_t* buffer,
                   int32_t size, int32_t& written, filter::InstructionSet isa) {
    return Decode(stream, state, buffer, size, written,
                  [isa](WordPerfectStreamState& s, uint8_t* out, int32_t room, int32_t& count) {
                      TakeSteps(s, out, room, count, isa);
                      // What the bulk walk left within the chunk is taken one step at a time.
                      if (count < room && s.position < s.windowCount) {
                          TakeStep(s, out, count);
                      }
                  });
}

int32_t DecodeTextStepwise(FilteredStream& stream, WordPerfectStreamState& state, uint8_t* buffer,
                           int32_t size, int32_t& written) {
    return Decode(stream, state, buffer, size, written,
                  [](WordPerfectStreamState& s, uint8_t* out, int32_t, int32_t& count) {
                      TakeStep(s, out, count);
                  });
}

} // namespace docsift
