// libFuzzer target for one filter plug-in on one forced fast path (both chosen at build time).
// The input's control prefix chooses the host's behaviour (delivery sizes, output buffer sizes,
// an optional callback failure); the rest is the document. Every input is converted twice, with
// that behaviour and with one large buffer, and the plug-in must keep the reading protocol and
// give the same text.
#include "Conversion.h"
#include "HostControl.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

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
    const fuzz::HostControl host = fuzz::ReadHostControl(data, size);
    const std::string& bytes = host.document;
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
        document.deliveries = host.deliveries;
    }
    document.readFailure = host.readFailure;
    document.seekFailure = host.seekFailure;
    const filterhost::Conversion run = filterhost::Convert(plugin, document, host.bufferSizes);
    if (!run.violations.empty()) {
        Fail("scheduled run:", run.violations.front());
    }

    const bool failed = run.createCode != 0 || run.readCode != 0;
    const bool readFailed =
        host.readFailure.call != 0 && document.readCalls >= host.readFailure.call;
    const bool seekFailed =
        host.seekFailure.call != 0 && document.seekCalls >= host.seekFailure.call;
    const bool injected = readFailed || seekFailed;
    if (failed) {
        const int32_t code = run.createCode != 0 ? run.createCode : run.readCode;
        const int32_t injectedCode = readFailed ? host.readFailure.code : host.seekFailure.code;
        if (!injected || code != injectedCode) {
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
