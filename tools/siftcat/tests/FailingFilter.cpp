// A filter plug-in for siftcat's tests that fails on demand: the document's first bytes are two
// numbers, the code CreateFilteredStream answers and the code the first ReadFilteredStream
// answers (after writing "partial" and a CR), so every error line can be shown.
#include "FilteredStream.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

struct State {
    int32_t readCode;
};

} // namespace

extern "C" {

FILTER_EXPORT const char* FILTER_CALL GetFilterExtensions(void) {
    return "HTM\0";
}

FILTER_EXPORT int32_t FILTER_CALL CreateFilteredStream(FilteredStream* stream) {
    stream->FilterState = nullptr;
    char head[64] = {};
    int32_t got = 0;
    const int32_t code = stream->ReadProc(stream, head, sizeof head - 1, &got);
    if (code != 0) {
        return code;
    }
    char* rest = nullptr;
    const long createCode = std::strtol(head, &rest, 10);
    const long readCode = std::strtol(rest, nullptr, 10);
    if (createCode != 0) {
        return static_cast<int32_t>(createCode);
    }
    stream->FilterState = new (std::nothrow) State{static_cast<int32_t>(readCode)};
    return stream->FilterState != nullptr ? FILTER_SUCCESS : FILTER_NO_MEMORY;
}

FILTER_EXPORT int32_t FILTER_CALL ReadFilteredStream(FilteredStream* stream, void* buffer,
                                                     int32_t size, int32_t* written) {
    *written = 0;
    auto* state = static_cast<State*>(stream->FilterState);
    if (state == nullptr) {
        return FILTER_NO_STREAM;
    }
    constexpr char kPartialText[] = "partial\r";
    const int32_t count = static_cast<int32_t>(sizeof kPartialText - 1);
    if (size < count) {
        return FILTER_SUCCESS;
    }
    if (state->readCode == 0) {
        return FILTER_SUCCESS; // no text
    }
    std::snprintf(static_cast<char*>(buffer), static_cast<size_t>(size), "%s", kPartialText);
    *written = count;
    return state->readCode;
}

FILTER_EXPORT int32_t FILTER_CALL CloseFilteredStream(FilteredStream* stream) {
    auto* state = static_cast<State*>(stream->FilterState);
    if (state == nullptr) {
        return FILTER_NO_STREAM;
    }
    delete state;
    stream->FilterState = nullptr;
    return FILTER_SUCCESS;
}

} // extern "C"
