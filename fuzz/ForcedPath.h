// The filters' fast path that this fuzz target exercises, fixed when it is built (FUZZ_ISA:
// portable, sse2 or avx2). The target sets SLATEFEED_FILTERS_ISA to it as it loads, before
// either filter chooses a path, which happens once per process.
#pragma once

#include "InstructionSet.h"

namespace fuzz {

// The forced path, as the filters will have chosen it: a path the processor lacks falls back
// to the best it has.
filter::InstructionSet ForcedPath();

} // namespace fuzz
