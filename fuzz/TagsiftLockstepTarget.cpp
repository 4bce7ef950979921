// libFuzzer target: the bulk scanners against the step-by-step reference on any input. The first
// four bytes seed the buffer and delivery sizes; the rest is the document. The plug-in fuzz target
// checks that the text does not depend on those sizes; this one checks that it is the
// reference's text, byte for byte, with the same stops and state after every scan.
#include "HtmlScanner.h"
#include "ScannerLockstep.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t seed = 0;
    size_t used = 0;
    for (; used < 4 && used < size; ++used) {
        seed = seed << 8 | data[used];
    }
    const std::string document(reinterpret_cast<const char*>(data) + used, size - used);
    const struct {
        const char* name;
        tagsift::lockstep::ScanFunction scan;
    } scanners[] = {{"ScanWindow", tagsift::ScanWindow},
                    {"ScanWindowWordwise", tagsift::ScanWindowWordwise}};
    for (const auto& scanner : scanners) {
        const std::string difference =
            tagsift::lockstep::ScanInLockstep(scanner.scan, document, seed);
        if (!difference.empty()) {
            std::fprintf(stderr, "%s parts from the reference %s\n", scanner.name,
                         difference.c_str());
            std::abort();
        }
    }
    return 0;
}
