#include "HostControl.h"

namespace fuzz {

namespace {

constexpr int32_t kFailureCodes[] = {2, 5, 13, 87, 10001, -1, 14, 1};

// Big-endian fields from the prefix; bytes past the end of a short input read as zero.
class ControlReader {
public:
    ControlReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t Take(int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i, ++pos_) {
            value = value << 8 | (pos_ < size_ ? data_[pos_] : 0);
        }
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

} // namespace

HostControl ReadHostControl(const uint8_t* data, size_t size) {
    ControlReader control(data, size);
    HostControl host;
    const uint32_t counts = control.Take(1);
    for (uint32_t i = 0, n = 1 + (counts & 1); i < n; ++i) {
        host.deliveries.push_back(static_cast<int32_t>(1 + control.Take(2) % 65536));
    }
    for (uint32_t i = 0, n = 1 + (counts >> 1 & 3); i < n; ++i) {
        host.bufferSizes.push_back(static_cast<int32_t>(1 + control.Take(2) % 100000));
    }
    // A zero first byte keeps full windows, so that seeds with a zero prefix read naturally.
    if ((counts & 0x80) == 0) {
        host.deliveries.clear();
    }
    const uint32_t failure = control.Take(1);
    const filterhost::CallbackFailure injected{static_cast<int32_t>(1 + (failure >> 2) % 8),
                                               kFailureCodes[(failure >> 5) % 8]};
    if (failure % 3 == 1) {
        host.readFailure = injected;
    } else if (failure % 3 == 2) {
        host.seekFailure = injected;
    }
    const size_t used = size < kControlBytes ? size : kControlBytes;
    host.document.assign(reinterpret_cast<const char*>(data) + used, size - used);
    return host;
}

} // namespace fuzz
