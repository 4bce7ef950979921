// Tagsift's four exports. Nothing below throws: the one allocation uses the non-throwing form,
// so every failure leaves an export as its result code.
#include "FilteredStream.h"
#include "HtmlFilterState.h"
#include "HtmlScanner.h"

#include <new>

using tagsift::HtmlFilterState;

namespace {

// "HTM", "HTML", then the empty string that ends the list.
constexpr char kExtensions[] = "HTM\0HTML\0";

HtmlFilterState* StateOf(const FilteredStream* stream) {
    return static_cast<HtmlFilterState*>(stream->FilterState);
}

} // namespace

extern "C" {

FILTER_EXPORT const char* FILTER_CALL GetFilterExtensions(void) {
    return kExtensions;
}

FILTER_EXPORT int32_t FILTER_CALL CreateFilteredStream(FilteredStream* stream) {
    stream->FilterState = nullptr;
    // Default-initialised: the window is left as it is, every other field gets its start value.
    auto* state = new (std::nothrow) HtmlFilterState;
    if (state == nullptr) {
        return filter::kNoMemory;
    }
    stream->FilterState = state;
    return filter::kSuccess; // the first ReadProc call waits for the first read
}

FILTER_EXPORT int32_t FILTER_CALL ReadFilteredStream(FilteredStream* stream, void* buffer,
                                                     int32_t size, int32_t* written) {
    *written = 0;
    HtmlFilterState* state = StateOf(stream);
    if (state == nullptr) {
        return filter::kNoStream;
    }
    if (size <= 0) {
        return filter::kSuccess;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    const int32_t limit = size - 1;

    tagsift::ScanWindow(*state, out, *written, limit);
    while (*written < size) {
        int32_t delivered = 0;
        const int32_t code =
            stream->ReadProc(stream, state->window, filter::kWindowSize, &delivered);
        if (code != filter::kSuccess) {
            return code; // the host's own code; the state stays for Close
        }
        // A host that reports more than it was asked for cannot push the scan past the window,
        // and a negative count is taken as the end of the document.
        if (delivered > filter::kWindowSize) {
            delivered = filter::kWindowSize;
        } else if (delivered < 0) {
            delivered = 0;
        }
        state->windowPos = 0;
        state->windowLast = delivered - 1;
        tagsift::ScanWindow(*state, out, *written, limit);
        if (delivered == 0) {
            return filter::kSuccess; // the end of the text; nothing open is flushed
        }
    }
    return filter::kSuccess;
}

FILTER_EXPORT int32_t FILTER_CALL CloseFilteredStream(FilteredStream* stream) {
    HtmlFilterState* state = StateOf(stream);
    if (state == nullptr) {
        return filter::kNoStream;
    }
    delete state;
    stream->FilterState = nullptr;
    return filter::kSuccess;
}

} // extern "C"
