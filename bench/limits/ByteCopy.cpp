// The byte-copy limit: one byte per step, both bounds checked before every step, as a filter
// that handles each byte on its own would do at best. The build compiles this file without
// vectorisation and without loop-idiom recognition, so the loop stays a scalar byte loop and is
// not turned into a call of memcpy (see bench/limits/CMakeLists.txt).
#include "PassThroughState.h"

namespace limits {

int32_t CopyFromWindow(PassThroughState& state, uint8_t* out, int32_t room) {
    // Locals, so that the stores through `out` (which may alias anything) do not force the
    // position back to memory on every byte.
    uint32_t position = state.position;
    const uint32_t count = state.count;
    const uint8_t* window = state.window;
    int32_t moved = 0;
    while (moved < room && position < count) {
        out[moved++] = window[position++];
    }
    state.position = position;
    return moved;
}

} // namespace limits
