// The memory limit: each stretch of the window goes to the host's buffer with one memcpy.
#include "PassThroughState.h"

#include <algorithm>
#include <cstring>

namespace limits {

int32_t CopyFromWindow(PassThroughState& state, uint8_t* out, int32_t room) {
    const uint32_t moved = std::min(static_cast<uint32_t>(room), state.count - state.position);
    std::memcpy(out, state.window + state.position, moved);
    state.position += moved;
    return static_cast<int32_t>(moved);
}

} // namespace limits
