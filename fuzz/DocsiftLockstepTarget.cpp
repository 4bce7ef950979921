// libFuzzer target: the bulk decoder against the plain step-by-step one, in lockstep. The input's
// first 16 bytes choose the host's behaviour (as for the plug-in's own fuzz target: delivery
// sizes, buffer sizes, an optional callback failure); the rest is the document. Any difference
// in text, buffer, result, state or callbacks aborts.
#include "Lockstep.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kControlBytes = 16;
constexpr int32_t kFailureCodes[] = {2, 5, 13, 87, 10001, -1, 14, 1};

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

docsift_test::Schedule ReadSchedule(const uint8_t* data, size_t size) {
    ControlReader control(data, size);
    docsift_test::Schedule schedule;
    const uint32_t counts = control.Take(1);
    for (uint32_t i = 0, n = 1 + (counts & 1); i < n; ++i) {
        schedule.deliveries.push_back(static_cast<int32_t>(1 + control.Take(2) % 65536));
    }
    for (uint32_t i = 0, n = 1 + (counts >> 1 & 3); i < n; ++i) {
        schedule.bufferSizes.push_back(static_cast<int32_t>(1 + control.Take(2) % 100000));
    }
    // A zero first byte keeps full windows, so that seeds with a zero prefix read naturally.
    if ((counts & 0x80) == 0) {
        schedule.deliveries.clear();
    }
    const uint32_t failure = control.Take(1);
    const filterhost::CallbackFailure injected{static_cast<int32_t>(1 + (failure >> 2) % 8),
                                               kFailureCodes[(failure >> 5) % 8]};
    if (failure % 3 == 1) {
        schedule.readFailure = injected;
    } else if (failure % 3 == 2) {
        schedule.seekFailure = injected;
    }
    return schedule;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const docsift_test::Schedule schedule = ReadSchedule(data, size);
    const size_t control = size < kControlBytes ? size : kControlBytes;
    const std::string bytes(reinterpret_cast<const char*>(data) + control, size - control);
    const std::string difference = docsift_test::CompareDecoders(bytes, schedule);
    if (!difference.empty()) {
        std::fprintf(stderr, "decoders differ: %s (%s)\n", difference.c_str(),
                     docsift_test::Describe(schedule).c_str());
        std::abort();
    }
    return 0;
}
