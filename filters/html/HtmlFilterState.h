// The state block of one open Tagsift stream: the input window that ReadProc fills, the reading
// position in it and the scanner's state, so that a read can stop after any byte and the next
// read goes on from there.
#pragma once

#include "FilteredStream.h"
#include "ShortString.h"

#include <cstddef>
#include <cstdint>

namespace tagsift {

enum class ScannerState : uint8_t {
    stText = 0,
    stTagOpen = 1,
    stTag = 2,
    stEntity = 3,
    stComment = 4,
    stBang = 5,
    stBangDash = 6,
    stCommentDash = 7,
    stCommentDashDash = 8,
};

struct HtmlFilterState {
    // Left uninitialised: only bytes delivered by ReadProc are ever read from it.
    uint8_t window[filter::kWindowSize];
    int32_t windowPos = 0;
    int32_t windowLast = -1; // index of the last delivered byte; -1 while the window is empty
    ScannerState scanState = ScannerState::stText;
    uint8_t lastOut = ' '; // so that white space at the start of the text is dropped
    bool inHead = true;
    bool outputOn = true;
    bool notInScript = true;
    ShortString entityName; // as written, case kept
    ShortString tagText;    // folded to upper case
};

// ReadProc is handed the block's own address as its buffer.
static_assert(offsetof(HtmlFilterState, window) == 0);
static_assert(sizeof(bool) == 1);

} // namespace tagsift
