/*
 * Connects a plug-in's C callbacks to a DocumentSource object. The constructor stores its own
 * address in the record, and Read and Seek get it back through SourceOf, so the HostStream must
 * stay alive for as long as a plug-in uses its record.
 */
#include "HostStream.h"

namespace benchhost {

// The owner's address is stored inside this field, so a pointer wider than the field would
// overwrite what follows it.
static_assert(sizeof(HostStream*) <= sizeof(FilteredStream::HostReserved1));

HostStream::HostStream(DocumentSource& source) : source_(source) {
    HostStream* self = this;
    std::memcpy(record_.HostReserved1, &self, sizeof(self));
    record_.FilterState = nullptr;
    record_.ReadProc = &HostStream::Read;
    record_.SeekProc = &HostStream::Seek;
}

DocumentSource& HostStream::SourceOf(FilteredStream* stream) {
    HostStream* owner = nullptr;
    std::memcpy(&owner, stream->HostReserved1, sizeof(owner));
    return owner->source_;
}

int32_t FILTER_CALL HostStream::Read(FilteredStream* stream, void* buffer, int32_t count,
                                     int32_t* delivered) {
    *delivered = 0;
    // A negative count would turn into a huge size_t, so it delivers nothing, just as zero does.
    if (count > 0) {
        *delivered = static_cast<int32_t>(
            SourceOf(stream).Read(static_cast<uint8_t*>(buffer), static_cast<size_t>(count)));
    }
    return 0;
}

int32_t FILTER_CALL HostStream::Seek(FilteredStream* stream, int32_t* distance,
                                     uint32_t* newPosition, int32_t origin) {
    DocumentSource& source = SourceOf(stream);
    // Every origin other than kSeekFromStart counts from the current position.
    const int64_t base =
        origin == filter::kSeekFromStart ? 0 : static_cast<int64_t>(source.Position());
    // Worked out in 64 bits so that a negative result shows: position 100 with distance -150 gives
    // -50, which is refused and leaves the source where it was.
    const int64_t target = base + *distance;
    if (target < 0) {
        return kNegativeSeek;
    }
    source.MoveTo(static_cast<uint64_t>(target));
    if (newPosition != nullptr) {
        *newPosition = static_cast<uint32_t>(target);
    }
    return 0;
}

} // namespace benchhost
