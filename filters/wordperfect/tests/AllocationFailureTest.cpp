// Create when the state block cannot be allocated. The plug-in's sources are linked into this
// program, whose non-throwing operator new can be told to fail.
#include "FilteredStream.h"

#include <gtest/gtest.h>

#include <new>

namespace {

bool failAllocations = false;

} // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (failAllocations) {
        return nullptr;
    }
    // The ordinary allocator, so that the block's later `delete` matches its allocation.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

int32_t FILTER_CALL ReadNothing(FilteredStream*, void*, int32_t, int32_t* delivered) {
    *delivered = 0;
    return 0;
}

int32_t FILTER_CALL SeekNowhere(FilteredStream*, int32_t*, uint32_t*, int32_t) {
    return 0;
}

TEST(Allocation, FailureGives14AndLeavesNoState) {
    FilteredStream stream{};
    stream.ReadProc = &ReadNothing;
    stream.SeekProc = &SeekNowhere;
    int marker = 0;
    stream.FilterState = &marker;

    failAllocations = true;
    const int32_t result = CreateFilteredStream(&stream);
    failAllocations = false;
    EXPECT_EQ(result, 14);
    EXPECT_EQ(stream.FilterState, nullptr);
    EXPECT_EQ(CloseFilteredStream(&stream), 87);

    // The same stream opens once memory is there again.
    ASSERT_EQ(CreateFilteredStream(&stream), 0);
    EXPECT_NE(stream.FilterState, nullptr);
    EXPECT_EQ(CloseFilteredStream(&stream), 0);
}

} // namespace
