// libFuzzer target for one filter plug-in (chosen at build time). The input's first bytes choose
// the host's behaviour (delivery sizes, output buffer sizes, an optional callback failure); the
// rest is the document. Every input is converted twice, with that behaviour and with one large
// buffer, and the plug-in must keep the reading protocol and give the same text.
#include "Conversion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct HostBehaviour {
    std::vector<int32_t> deliveries;
    std::vector<int32_t> bufferSizes;
    int failureKind = 0; // 0 none, 1 ReadProc, 2 SeekProc
    filterhost::CallbackFailure failure;
};

constexpr size_t kControlBytes = 16;
constexpr int32_t kFailureCodes[] = {2, 5, 13, 87, 10001, -1, 14, 1};

class ControlReader {
public:
    ControlReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t Take(int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value = value << 8 | (pos_ < size_ ? data_[pos_] : 0);
            ++pos_;
        }
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

HostBehaviour ReadBehaviour(const uint8_t* data, size_t size) {
    ControlReader control(data, size);
    HostBehaviour behaviour;
    const uint32_t counts = control.Take(1);
    for (uint32_t i = 0, n = 1 + (counts & 1); i < n; ++i) {
        behaviour.deliveries.push_back(static_cast<int32_t>(1 + control.Take(2) % 65536));
    }
    for (uint32_t i = 0, n = 1 + (counts >> 1 & 3); i < n; ++i) {
        behaviour.bufferSizes.push_back(static_cast<int32_t>(1 + control.Take(2) % 100000));
    }
    // A zero first byte keeps full windows, so seeds made with a zero prefix read naturally.
    if ((counts & 0x80) == 0) {
        behaviour.deliveries.clear();
    }
    const uint32_t failure = control.Take(1);
    behaviour.failureKind = static_cast<int>(failure % 3);
    behaviour.failure.call = static_cast<int32_t>(1 + (failure >> 2) % 8);
    behaviour.failure.code = kFailureCodes[(failure >> 5) % 8];
    return behaviour;
}

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

filterhost::PluginLibrary& Plugin() {
    static filterhost::PluginLibrary plugin(FUZZ_PLUGIN_PATH);
    return plugin;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const HostBehaviour behaviour = ReadBehaviour(data, size);
    const size_t control = size < kControlBytes ? size : kControlBytes;
    const std::string bytes(reinterpret_cast<const char*>(data) + control, size - control);
    filterhost::PluginLibrary& plugin = Plugin();

    // Output never outgrows the input, so this buffer takes the whole text in one call.
    filterhost::HostDocument reference(bytes);
    const filterhost::Conversion whole =
        filterhost::Convert(plugin, reference, {static_cast<int32_t>(bytes.size()) + 1});
    if (!whole.violations.empty()) {
        Fail("reference run:", whole.violations.front());
    }
    if (whole.createCode != 0 || whole.readCode != 0 || whole.closeCode != 0) {
        Fail("reference run failed without a callback failure");
    }

    filterhost::HostDocument document(bytes);
    if (FUZZ_DELIVERY_INVARIANT) {
        document.deliveries = behaviour.deliveries;
    }
    if (behaviour.failureKind == 1) {
        document.readFailure = behaviour.failure;
    } else if (behaviour.failureKind == 2) {
        document.seekFailure = behaviour.failure;
    }
    const filterhost::Conversion run = filterhost::Convert(plugin, document, behaviour.bufferSizes);
    if (!run.violations.empty()) {
        Fail("scheduled run:", run.violations.front());
    }

    const bool failed = run.createCode != 0 || run.readCode != 0;
    const bool injected =
        (behaviour.failureKind == 1 && document.readCalls >= behaviour.failure.call) ||
        (behaviour.failureKind == 2 && document.seekCalls >= behaviour.failure.call);
    if (failed) {
        const int32_t code = run.createCode != 0 ? run.createCode : run.readCode;
        if (!injected || code != behaviour.failure.code) {
            Fail("unexpected result code", std::to_string(code));
        }
        if (run.createCode == 0 && run.closeCode != FUZZ_CLOSE_AFTER_FAILURE) {
            Fail("close after a failed read gave", std::to_string(run.closeCode));
        }
        if (whole.text.compare(0, run.text.size(), run.text) != 0) {
            Fail("text before the failure is not a prefix of the whole text");
        }
        return 0;
    }
    if (run.closeCode != 0) {
        Fail("close gave", std::to_string(run.closeCode));
    }
    // A seek failure during Docsift's header walk turns into a rewind: the text may differ.
    if (!injected && run.text != whole.text) {
        Fail("text depends on the host's buffer or delivery sizes");
    }
    return 0;
}
