// The host's stream record over a document source, with ReadProc and SeekProc as the contract
// describes them. The record's first reserved field carries the owner, as a host may.
#pragma once

#include "DocumentSource.h"
#include "FilteredStream.h"

namespace benchhost {

// The code a seek before the start of the document answers (Windows' ERROR_NEGATIVE_SEEK).
constexpr int32_t kNegativeSeek = 131;

class HostStream {
public:
    explicit HostStream(DocumentSource& source);
    HostStream(const HostStream&) = delete;
    HostStream& operator=(const HostStream&) = delete;

    FilteredStream* Record() { return &record_; }

private:
    static int32_t FILTER_CALL Read(FilteredStream* stream, void* buffer, int32_t count,
                                    int32_t* delivered);
    static int32_t FILTER_CALL Seek(FilteredStream* stream, int32_t* distance,
                                    uint32_t* newPosition, int32_t origin);
    static DocumentSource& SourceOf(FilteredStream* stream);

    DocumentSource& source_;
    FilteredStream record_{};
};

} // namespace benchhost
