// libFuzzer target: Docsift's bulk decoder on the forced fast path against the plain
// step-by-step one, in lockstep. The input's control prefix chooses the host's behaviour (as for
// the plug-in targets); the rest is the document. Any difference in text, buffer, result, state
// or callbacks aborts.
#include "ForcedPath.h"
#include "HostControl.h"
#include "Lockstep.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::HostControl host = fuzz::ReadHostControl(data, size);
    docsifttest::Schedule schedule;
    schedule.bufferSizes = host.bufferSizes;
    schedule.deliveries = host.deliveries;
    schedule.readFailure = host.readFailure;
    schedule.seekFailure = host.seekFailure;
    const std::string difference =
        docsifttest::CompareDecoders(host.document, schedule, fuzz::ForcedPath());
    if (!difference.empty()) {
        std::fprintf(stderr, "decoders differ on the %s walk: %s (%s)\n",
                     filter::InstructionSetName(fuzz::ForcedPath()), difference.c_str(),
                     docsifttest::Describe(schedule).c_str());
        std::abort();
    }
    return 0;
}
