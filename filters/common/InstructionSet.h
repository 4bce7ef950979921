// The vector instructions a filter's fast path may use, chosen once per process at run time:
// the best the processor and the operating system support, or the one that the environment
// variable SLATEFEED_FILTERS_ISA names ("portable", "sse2", "avx2") for tests, fuzzing and
// benchmarks. A forced choice the processor lacks falls back to the best it has, so a forced run
// never executes an unsupported instruction. Every build runs on every processor of its
// architecture: nothing here depends on the build machine.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define FILTER_X86 1
#else
#define FILTER_X86 0
#endif

#if defined(_WIN32)
#include <windows.h>
#endif

namespace filter {

enum class InstructionSet : uint8_t {
    Portable = 0, // plain C++, any processor
    Sse2 = 1,     // 16-byte vectors
    Avx2 = 2,     // 32-byte vectors
};

namespace isa_detail {

// The best set this processor and operating system run. AVX2 needs the OS to save the YMM
// registers (OSXSAVE and XCR0 bits 1 and 2), not only the CPUID bit; the AVX2 paths also count
// bits with POPCNT, which every processor with AVX2 has, checked all the same.
inline InstructionSet SupportedInstructionSet() {
#if FILTER_X86
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        return InstructionSet::Portable;
    }
    if ((edx & bit_SSE2) == 0) {
        return InstructionSet::Portable;
    }
    const bool hasPopcnt = (ecx & bit_POPCNT) != 0;
    const bool osSavesYmm = [&] {
        if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) {
            return false;
        }
        uint32_t xcr0Low = 0, xcr0High = 0;
        __asm__ volatile("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
        return (xcr0Low & 0x6) == 0x6;
    }();
    if (hasPopcnt && osSavesYmm && __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) &&
        (ebx & bit_AVX2) != 0) {
        return InstructionSet::Avx2;
    }
    return InstructionSet::Sse2;
#else
    return InstructionSet::Portable;
#endif
}

// The value of SLATEFEED_FILTERS_ISA, or an empty text. Windows reads the process environment
// itself: the C runtime's copy is taken when it starts and misses later changes.
inline void ReadIsaVariable(char (&value)[16]) {
    value[0] = '\0';
#if defined(_WIN32)
    const DWORD length = GetEnvironmentVariableA("SLATEFEED_FILTERS_ISA", value, sizeof value);
    if (length == 0 || length >= sizeof value) {
        value[0] = '\0';
    }
#else
    const char* text = std::getenv("SLATEFEED_FILTERS_ISA");
    if (text != nullptr && std::strlen(text) < sizeof value) {
        std::strcpy(value, text);
    }
#endif
}

inline InstructionSet ChooseInstructionSet() {
    const InstructionSet supported = SupportedInstructionSet();
    char forced[16];
    ReadIsaVariable(forced);
    InstructionSet wanted = supported;
    if (std::strcmp(forced, "portable") == 0) {
        wanted = InstructionSet::Portable;
    } else if (std::strcmp(forced, "sse2") == 0) {
        wanted = InstructionSet::Sse2;
    } else if (std::strcmp(forced, "avx2") == 0) {
        wanted = InstructionSet::Avx2;
    }
    return wanted < supported ? wanted : supported;
}

} // namespace isa_detail

// The set chosen for this process; the first call decides.
inline InstructionSet ChosenInstructionSet() {
    static const InstructionSet chosen = isa_detail::ChooseInstructionSet();
    return chosen;
}

// The name used by SLATEFEED_FILTERS_ISA, for reports.
inline const char* InstructionSetName(InstructionSet set) {
    switch (set) {
    case InstructionSet::Sse2:
        return "sse2";
    case InstructionSet::Avx2:
        return "avx2";
    case InstructionSet::Portable:
        break;
    }
    return "portable";
}

} // namespace filter
