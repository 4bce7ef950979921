// An in-memory document behind the host callbacks, with the delivery sizes, failures and call
// records a test needs. The record's HostReserved1 field carries the owner, as a host may.
#pragma once

#include "FilteredStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace filterhost {

// Fails the n-th call (counted from 1) of one callback with `code`; n = 0 never fails.
struct CallbackFailure {
    int32_t call = 0;
    int32_t code = 0;
};

struct SeekCall {
    int32_t distance;
    int32_t origin;
};

// The code a seek before the start of the document answers (Windows' ERROR_NEGATIVE_SEEK).
constexpr int32_t kNegativeSeek = 131;

class HostDocument {
public:
    explicit HostDocument(std::string bytes);
    HostDocument(const HostDocument&) = delete;
    HostDocument& operator=(const HostDocument&) = delete;

    FilteredStream* Stream() { return &record_; }
    const std::string& Bytes() const { return bytes_; }

    // Bytes delivered by successive ReadProc calls, cycled; each is capped by the count asked for
    // and by what is left. Empty: deliver as much as asked.
    std::vector<int32_t> deliveries;
    CallbackFailure readFailure;
    CallbackFailure seekFailure;

    // What the filter did.
    int32_t readCalls = 0;
    int32_t seekCalls = 0;
    std::vector<int32_t> requestedCounts;
    std::vector<const void*> readBuffers; // the buffer each ReadProc call was given
    std::vector<SeekCall> seeks;
    uint32_t position = 0;

private:
    static int32_t FILTER_CALL Read(FilteredStream* stream, void* buffer, int32_t count,
                                    int32_t* delivered);
    static int32_t FILTER_CALL Seek(FilteredStream* stream, int32_t* distance,
                                    uint32_t* newPosition, int32_t origin);
    static HostDocument& Owner(FilteredStream* stream);

    std::string bytes_;
    FilteredStream record_{};
};

} // namespace filterhost
