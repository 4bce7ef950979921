#include "ForcedPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

filter::InstructionSet ForcedPath() {
    return filter::ChosenInstructionSet();
}

} // namespace fuzz

// Set before any other static initializer of the target runs (priority 101 comes first), so
// that even a filter that picks its path while the program loads sees the forced one.
__attribute__((constructor(101))) static void ForceFastPath() {
    setenv("SLATEFEED_FILTERS_ISA", FUZZ_ISA, 1);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* chosen = filter::InstructionSetName(fuzz::ForcedPath());
    if (std::strcmp(chosen, FUZZ_ISA) != 0) {
        std::fprintf(stderr, "this processor lacks %s: fuzzing the %s path instead\n", FUZZ_ISA,
                     chosen);
    }
    return 0;
}
