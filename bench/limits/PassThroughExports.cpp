// The four exports of a limit plug-in, following the filters' reading protocol: one state block
// per stream, the host asked for 65,536 bytes whenever the window is used up, the text written
// straight into the host's buffer.
#include "PassThroughState.h"

#include <new>

using limits::PassThroughState;

namespace {

// Serves every extension the real filters serve, so a host may pick it for any test document.
constexpr char kExtensions[] = "HTM\0HTML\0WPD\0";

PassThroughState* StateOf(FilteredStream* stream) {
    return static_cast<PassThroughState*>(stream->FilterState);
}

} // namespace

extern "C" {

FILTER_EXPORT const char* FILTER_CALL GetFilterExtensions(void) {
    return kExtensions;
}

FILTER_EXPORT int32_t FILTER_CALL CreateFilteredStream(FilteredStream* stream) {
    stream->FilterState = nullptr;
    auto* state = new (std::nothrow) PassThroughState;
    if (state == nullptr) {
        return filter::kNoMemory;
    }
    state->position = 0;
    state->count = 0;
    stream->FilterState = state;
    return filter::kSuccess;
}

FILTER_EXPORT int32_t FILTER_CALL ReadFilteredStream(FilteredStream* stream, void* buffer,
                                                     int32_t size, int32_t* written) {
    *written = 0;
    PassThroughState* state = StateOf(stream);
    if (state == nullptr) {
        return filter::kNoStream;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    while (*written < size) {
        if (state->position >= state->count) {
            int32_t delivered = 0;
            const int32_t code =
                stream->ReadProc(stream, state->window, filter::kWindowSize, &delivered);
            if (code != 0) {
                return code;
            }
            state->position = 0;
            state->count = delivered > 0 ? static_cast<uint32_t>(delivered) : 0;
            if (state->count == 0) {
                return filter::kSuccess; // the end of the document
            }
        }
        *written += limits::CopyFromWindow(*state, out + *written, size - *written);
    }
    return filter::kSuccess;
}

FILTER_EXPORT int32_t FILTER_CALL CloseFilteredStream(FilteredStream* stream) {
    PassThroughState* state = StateOf(stream);
    if (state == nullptr) {
        return filter::kNoStream;
    }
    delete state;
    stream->FilterState = nullptr;
    return filter::kSuccess;
}

} // extern "C"
