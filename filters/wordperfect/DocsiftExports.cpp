// The four exports of the Docsift plug-in. Every failure becomes a result code here: nothing
// thrown inside crosses an export, and after any failed Create or Read the stream is closed.
#include "DocumentHeader.h"
#include "FilteredStream.h"
#include "InstructionSet.h"
#include "TextDecoder.h"
#include "WordPerfectStreamState.h"

#include <new>

namespace {

using docsift::WordPerfectStreamState;

// "WPD" as a zero-terminated string that also reads as a one-entry list ended by an empty one.
constexpr char kExtensions[11] = "WPD";

WordPerfectStreamState* StateOf(FilteredStream* stream) {
    return stream == nullptr ? nullptr : static_cast<WordPerfectStreamState*>(stream->FilterState);
}

// Frees the stream's block. Deleting cannot fail, so there is no case in which the block stays.
int32_t CloseStream(FilteredStream* stream) {
    WordPerfectStreamState* state = StateOf(stream);
    if (state == nullptr) {
        return filter::kNoStream;
    }
    delete state;
    stream->FilterState = nullptr;
    return filter::kSuccess;
}

// A nonzero result leaves the stream dead: its block is freed before the code goes back.
int32_t CloseAfterFailure(FilteredStream* stream, int32_t result) {
    if (result != filter::kSuccess) {
        CloseStream(stream);
    }
    return result;
}

} // namespace

extern "C" {

const char* FILTER_CALL GetFilterExtensions(void) {
    return kExtensions;
}

int32_t FILTER_CALL CreateFilteredStream(FilteredStream* stream) {
    if (stream == nullptr) {
        return filter::kNoStream;
    }
    stream->FilterState = nullptr;
    // One allocation per stream, not zero-filled: the header walk sets every field it uses.
    auto* state = new (std::nothrow) WordPerfectStreamState;
    if (state == nullptr) {
        return filter::kNoMemory;
    }
    stream->FilterState = state;
    int32_t result = filter::kInternalFailure;
    try {
        result = docsift::ParseDocumentHeader(*stream, *state);
    } catch (...) {
        result = filter::kInternalFailure;
    }
    return CloseAfterFailure(stream, result);
}

int32_t FILTER_CALL ReadFilteredStream(FilteredStream* stream, void* buffer, int32_t size,
                                       int32_t* written) {
    if (written == nullptr) {
        return filter::kNoStream;
    }
    *written = 0;
    WordPerfectStreamState* state = StateOf(stream);
    if (state == nullptr) {
        return filter::kNoStream;
    }
    if (size <= 0) {
        return filter::kSuccess;
    }
    int32_t result = filter::kInternalFailure;
    try {
        result = docsift::DecodeText(*stream, *state, static_cast<uint8_t*>(buffer), size, *written,
                                     filter::ChosenInstructionSet());
    } catch (...) {
        result = filter::kInternalFailure;
    }
    return CloseAfterFailure(stream, result);
}

int32_t FILTER_CALL CloseFilteredStream(FilteredStream* stream) {
    try {
        return CloseStream(stream);
    } catch (...) {
        return filter::kNoStream;
    }
}

} // extern "C"
