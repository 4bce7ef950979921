/* The filter plug-in contract: the host's stream record, its two callbacks, the result codes and
 * the four exports that every filter library offers. Shared by the filters and by host programs;
 * compiles as C (C99 and later) and as C++. */
#ifndef SLATEFEED_FILTERED_STREAM_H
#define SLATEFEED_FILTERED_STREAM_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
/* Exports and callbacks use the system calling convention; the .def file names the exports. */
#define FILTER_CALL __stdcall
#define FILTER_EXPORT
#else
#define FILTER_CALL
#define FILTER_EXPORT __attribute__((visibility("default")))
#endif

/* Result codes of the exports; any other nonzero code is a host callback's own, passed on. */
#define FILTER_SUCCESS 0
#define FILTER_INTERNAL_FAILURE 1 /* Docsift only */
#define FILTER_NO_MEMORY 14       /* the system's "not enough memory" */
#define FILTER_NO_STREAM 87       /* the system's "invalid parameter": no open stream */

/* Every ReadProc call asks for one window of this many bytes. */
#define FILTER_WINDOW_SIZE 65536

/* Seek origins. */
#define FILTER_SEEK_FROM_START 0
#define FILTER_SEEK_FROM_CURRENT 1

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FilteredStream FilteredStream;

/* Reads up to `count` document bytes into `buffer`; stores the number delivered (0 at the end). */
typedef int32_t(FILTER_CALL* ReadProcType)(FilteredStream* stream, void* buffer, int32_t count,
                                           int32_t* delivered);

/* Moves the host stream by `*distance` from the start (origin 0) or the current position (1). */
typedef int32_t(FILTER_CALL* SeekProcType)(FilteredStream* stream, int32_t* distance,
                                           uint32_t* newPosition, int32_t origin);

/* One open document, allocated and owned by the host. The filters touch only FilterState and call
 * only SeekProc and ReadProc; the rest is the host's. */
struct FilteredStream {
    uint8_t HostReserved1[8];
    void* FilterState;
    uint8_t HostReserved2[4];
    SeekProcType SeekProc;
    ReadProcType ReadProc;
};

/* The record crosses between separately built programs, so its layout is checked where it is
 * fixed: 32-bit Windows, and the natural layout of every 64-bit build. C99 has no static
 * assertion; there a negative array size stops the build instead. */
#if defined(__cplusplus)
#define FILTER_LAYOUT_CHECK(condition, name) static_assert(condition, #name)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define FILTER_LAYOUT_CHECK(condition, name) _Static_assert(condition, #name)
#else
#define FILTER_LAYOUT_CHECK(condition, name) typedef char name[(condition) ? 1 : -1]
#endif

#if defined(_WIN32) && !defined(_WIN64)
FILTER_LAYOUT_CHECK(offsetof(FilteredStream, HostReserved1) == 0, FilteredStreamReserved1At0);
FILTER_LAYOUT_CHECK(offsetof(FilteredStream, FilterState) == 8, FilteredStreamStateAt8);
FILTER_LAYOUT_CHECK(offsetof(FilteredStream, HostReserved2) == 12, FilteredStreamReserved2At12);
FILTER_LAYOUT_CHECK(offsetof(FilteredStream, SeekProc) == 16, FilteredStreamSeekAt16);
FILTER_LAYOUT_CHECK(offsetof(FilteredStream, ReadProc) == 20, FilteredStreamReadAt20);
FILTER_LAYOUT_CHECK(sizeof(FilteredStream) == 24, FilteredStreamSize24);
#elif UINTPTR_MAX == UINT64_MAX
FILTER_LAYOUT_CHECK(offsetof(FilteredStream, HostReserved1) == 0, FilteredStreamReserved1At0);
FILTER_LAYOUT_CHECK(offsetof(FilteredStream, FilterState) == 8, FilteredStreamStateAt8);
FILTER_LAYOUT_CHECK(offsetof(FilteredStream, HostReserved2) == 16, FilteredStreamReserved2At16);
FILTER_LAYOUT_CHECK(offsetof(FilteredStream, SeekProc) == 24, FilteredStreamSeekAt24);
FILTER_LAYOUT_CHECK(offsetof(FilteredStream, ReadProc) == 32, FilteredStreamReadAt32);
FILTER_LAYOUT_CHECK(sizeof(FilteredStream) == 40, FilteredStreamSize40);
#endif

#undef FILTER_LAYOUT_CHECK

/* The four exports, ordinals 1 to 4. ReadFilteredStream writes the text to buffer[0] onwards and
 * its length to *written; it stores nothing at or past buffer[size], but the bytes between
 * *written and size are the filter's scratch space while it runs and hold no text afterwards. */
FILTER_EXPORT const char* FILTER_CALL GetFilterExtensions(void);
FILTER_EXPORT int32_t FILTER_CALL CreateFilteredStream(FilteredStream* stream);
FILTER_EXPORT int32_t FILTER_CALL ReadFilteredStream(FilteredStream* stream, void* buffer,
                                                     int32_t size, int32_t* written);
FILTER_EXPORT int32_t FILTER_CALL CloseFilteredStream(FilteredStream* stream);

/* The same exports as a host binds them by name. */
typedef const char*(FILTER_CALL* GetFilterExtensionsProc)(void);
typedef int32_t(FILTER_CALL* CreateFilteredStreamProc)(FilteredStream* stream);
typedef int32_t(FILTER_CALL* ReadFilteredStreamProc)(FilteredStream* stream, void* buffer,
                                                     int32_t size, int32_t* written);
typedef int32_t(FILTER_CALL* CloseFilteredStreamProc)(FilteredStream* stream);

#ifdef __cplusplus
} /* extern "C" */

/* The same constants for C++ code, typed. */
namespace filter {

constexpr int32_t kSuccess = FILTER_SUCCESS;
constexpr int32_t kInternalFailure = FILTER_INTERNAL_FAILURE;
constexpr int32_t kNoMemory = FILTER_NO_MEMORY;
constexpr int32_t kNoStream = FILTER_NO_STREAM;
constexpr int32_t kWindowSize = FILTER_WINDOW_SIZE;
constexpr int32_t kSeekFromStart = FILTER_SEEK_FROM_START;
constexpr int32_t kSeekFromCurrent = FILTER_SEEK_FROM_CURRENT;

} // namespace filter
#endif

#endif /* SLATEFEED_FILTERED_STREAM_H */
