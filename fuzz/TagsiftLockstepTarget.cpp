// libFuzzer target: ScanWindow with the fast path of the forced instruction set (ForcedPath.cpp)
// against the reference scanner alone, on any input. The first four bytes seed the buffer and
// delivery sizes; the rest is the document. The plug-in fuzz target checks that the text does not
// depend on those sizes; this one checks that it is the reference's text, byte for byte, with the
// same stops and state after every scan.
#include "ForcedPath.h"
#include "ScannerLockstep.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t seed = 0;
    size_t used = 0;
    for (; used < 4 && used < size; ++used) {
        seed = seed << 8 | data[used];
    }
    const filter::InstructionSet set = fuzz::ForcedPath();
    const std::string difference =
        tagsift::lockstep::ScanInLockstep(set, data + used, size - used, seed);
    if (!difference.empty()) {
        std::fprintf(stderr, "the %s fast path parts from the reference %s\n",
                     filter::InstructionSetName(set), difference.c_str());
        std::abort();
    }
    return 0;
}
