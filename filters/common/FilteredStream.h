// The filter plug-in contract: the host's stream record, its two callbacks, the result codes and
// the four exports that every filter library offers. Shared by the filters and by host programs.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// Exports and callbacks use the system calling convention; the .def file names the exports.
#define FILTER_CALL __stdcall
#define FILTER_EXPORT
#else
#define FILTER_CALL
#define FILTER_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

struct FilteredStream;

// Reads up to `count` document bytes into `buffer`; stores the number delivered (0 at the end).
using ReadProcType = int32_t(FILTER_CALL*)(FilteredStream* stream, void* buffer, int32_t count,
                                           int32_t* delivered);

// Moves the host stream by `*distance` from the start (origin 0) or the current position (1).
using SeekProcType = int32_t(FILTER_CALL*)(FilteredStream* stream, int32_t* distance,
                                           uint32_t* newPosition, int32_t origin);

// One open document, allocated and owned by the host. The filters touch only FilterState and call
// only SeekProc and ReadProc; the rest is the host's.
struct FilteredStream {
    uint8_t HostReserved1[8];
    void* FilterState;
    uint8_t HostReserved2[4];
    SeekProcType SeekProc;
    ReadProcType ReadProc;
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(FilteredStream, HostReserved1) == 0);
static_assert(offsetof(FilteredStream, FilterState) == 8);
static_assert(offsetof(FilteredStream, HostReserved2) == 12);
static_assert(offsetof(FilteredStream, SeekProc) == 16);
static_assert(offsetof(FilteredStream, ReadProc) == 20);
static_assert(sizeof(FilteredStream) == 24);
#elif UINTPTR_MAX == UINT64_MAX
static_assert(offsetof(FilteredStream, HostReserved1) == 0);
static_assert(offsetof(FilteredStream, FilterState) == 8);
static_assert(offsetof(FilteredStream, HostReserved2) == 16);
static_assert(offsetof(FilteredStream, SeekProc) == 24);
static_assert(offsetof(FilteredStream, ReadProc) == 32);
static_assert(sizeof(FilteredStream) == 40);
#endif

// The four exports, ordinals 1 to 4.
FILTER_EXPORT const char* FILTER_CALL GetFilterExtensions(void);
FILTER_EXPORT int32_t FILTER_CALL CreateFilteredStream(FilteredStream* stream);
FILTER_EXPORT int32_t FILTER_CALL ReadFilteredStream(FilteredStream* stream, void* buffer,
                                                     int32_t size, int32_t* written);
FILTER_EXPORT int32_t FILTER_CALL CloseFilteredStream(FilteredStream* stream);

// The same exports as a host binds them by name.
using GetFilterExtensionsProc = const char*(FILTER_CALL*)(void);
using CreateFilteredStreamProc = int32_t(FILTER_CALL*)(FilteredStream* stream);
using ReadFilteredStreamProc = int32_t(FILTER_CALL*)(FilteredStream* stream, void* buffer,
                                                     int32_t size, int32_t* written);
using CloseFilteredStreamProc = int32_t(FILTER_CALL*)(FilteredStream* stream);

} // extern "C"

namespace filter {

// Result codes of the exports; any other nonzero code is a host callback's own, passed on.
constexpr int32_t kSuccess = 0;
constexpr int32_t kInternalFailure = 1; // Docsift only
constexpr int32_t kNoMemory = 14;       // the system's "not enough memory"
constexpr int32_t kNoStream = 87;       // the system's "invalid parameter": no open stream

// Every ReadProc call asks for one window of this many bytes.
constexpr int32_t kWindowSize = 65536;

// Seek origins.
constexpr int32_t kSeekFromStart = 0;
constexpr int32_t kSeekFromCurrent = 1;

} // namespace filter
