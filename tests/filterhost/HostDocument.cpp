/*
 * Serves a string as a document through the read and seek callbacks of a FilteredStream record.
 * The record carries a pointer to its HostDocument, from which the static callbacks find their
 * object, so the object must stay at one address. Both callbacks share the position and log each
 * call before they can fail.
 */
#include "HostDocument.h"

#include <algorithm>
#include <cstring>

namespace filterhost {

static_assert(sizeof(HostDocument*) <= sizeof(FilteredStream::HostReserved1));

HostDocument::HostDocument(std::string bytes) : bytes_(std::move(bytes)) {
    HostDocument* self = this;
    std::memcpy(record_.HostReserved1, &self, sizeof(self));
    record_.FilterState = nullptr;
    record_.ReadProc = &HostDocument::Read;
    record_.SeekProc = &HostDocument::Seek;
}

HostDocument& HostDocument::Owner(FilteredStream* stream) {
    HostDocument* owner = nullptr;
    std::memcpy(&owner, stream->HostReserved1, sizeof(owner));
    return *owner;
}

int32_t FILTER_CALL HostDocument::Read(FilteredStream* stream, void* buffer, int32_t count,
                                       int32_t* delivered) {
    HostDocument& self = Owner(stream);
    ++self.readCalls;
    self.requestedCounts.push_back(count);
    self.readBuffers.push_back(buffer);
    *delivered = 0;
    // A planned failure delivers nothing and leaves the position alone, but the call still counts.
    if (self.readFailure.call == self.readCalls) {
        return self.readFailure.code;
    }
    int64_t amount = count;
    if (!self.deliveries.empty()) {
        // With deliveries {3, 5}, calls 1, 2 and 3 offer 3, 5 and 3 bytes.
        int32_t planned = self.deliveries[(self.readCalls - 1) % self.deliveries.size()];
        amount = std::min<int64_t>(amount, planned);
    }
    // A seek may go past the end. The test keeps the unsigned subtraction from wrapping, and such
    // a read delivers 0 bytes with code 0.
    int64_t left = self.position < self.bytes_.size() ? self.bytes_.size() - self.position : 0;
    amount = std::max<int64_t>(0, std::min(amount, left));
    if (amount > 0) {
        std::memcpy(buffer, self.bytes_.data() + self.position, static_cast<size_t>(amount));
    }
    self.position += static_cast<uint32_t>(amount);
    *delivered = static_cast<int32_t>(amount);
    return 0;
}

int32_t FILTER_CALL HostDocument::Seek(FilteredStream* stream, int32_t* distance,
                                       uint32_t* newPosition, int32_t origin) {
    HostDocument& self = Owner(stream);
    ++self.seekCalls;
    self.seeks.push_back({*distance, origin});
    if (self.seekFailure.call == self.seekCalls) {
        return self.seekFailure.code;
    }
    int64_t base = origin == filter::kSeekFromStart ? 0 : static_cast<int64_t>(self.position);
    // Worked out in 64 bits: from position 10, a distance of -20 gives -10 and is refused, with
    // the position unchanged.
    int64_t target = base + *distance;
    if (target < 0 || target > UINT32_MAX) {
        return kNegativeSeek;
    }
    self.position = static_cast<uint32_t>(target);
    if (newPosition != nullptr) {
        *newPosition = self.position;
    }
    return 0;
}

} // namespace filterhost
