// The reference scanner: one step per byte, each state in its own function, everything kept in
// the state block. ScanWindow drives it and lets the fast path take the long runs between steps.
#include "HtmlScanner.h"

#include "FastPath.h"
#include "HtmlTables.h"
#include "ScanActions.h"

namespace tagsift {

namespace {

// One run over a window: the stream's state and the caller's output buffer. Each state has its
// own step; a step looks at one byte and writes at most one.
class Scanner {
public:
    Scanner(HtmlFilterState& state, uint8_t* buffer, int32_t& written)
        : s_(state), buffer_(buffer), written_(written) {}

    void Step(uint8_t c) noexcept {
        switch (s_.scanState) {
        case ScannerState::stText:
            Text(c);
            break;
        case ScannerState::stTagOpen:
            TagOpen(c);
            break;
        case ScannerState::stTag:
            Tag(c);
            break;
        case ScannerState::stEntity:
            Entity(c);
            break;
        case ScannerState::stComment:
            Comment(c);
            break;
        case ScannerState::stBang:
            Bang(c);
            break;
        case ScannerState::stBangDash:
            BangDash(c);
            break;
        case ScannerState::stCommentDash:
            CommentDash(c);
            break;
        case ScannerState::stCommentDashDash:
            CommentDashDash(c);
            break;
        }
    }

private:
    void Write(uint8_t b) noexcept { WriteByte(s_, buffer_, written_, b); }

    bool Speaking() const noexcept { return tagsift::Speaking(s_); }

    void Enter(ScannerState next) noexcept { s_.scanState = next; }

    // Text: a run of white space (any byte up to 32) shrinks to its first byte, kept as it is.
    void Text(uint8_t c) noexcept {
        if (c == '&') {
            s_.entityName.Clear();
            Enter(ScannerState::stEntity);
        } else if (c == '<') {
            Enter(ScannerState::stTagOpen);
        } else if (Speaking() && (s_.lastOut > kSpace || c > kSpace)) {
            Write(c);
        }
    }

    // Right after "<": "<!" may open a comment; "<>" is dropped.
    void TagOpen(uint8_t c) noexcept {
        if (c == '!') {
            Enter(ScannerState::stBang);
        } else if (c == '>') {
            Enter(ScannerState::stText);
        } else {
            s_.tagText.Assign(UpperCaseTable[c]);
            Enter(ScannerState::stTag);
        }
    }

    // Inside a tag. In a script a "<" starts the tag afresh, so "a<b" in code is not taken for
    // a tag that swallows the closing script tag.
    void Tag(uint8_t c) noexcept {
        if (c == '>') {
            FinishTag();
        } else if (c == '<' && !s_.notInScript) {
            s_.tagText.Clear();
        } else {
            s_.tagText.Append(UpperCaseTable[c]);
        }
    }

    // After "&": the name ends at a blank or control byte, ";", ">", "<" or another "&".
    void Entity(uint8_t c) noexcept {
        if (c <= kSpace || c == ';' || c == '>') {
            DecodeEntity();
            Enter(ScannerState::stText);
        } else if (c == '<') {
            DecodeEntity();
            Enter(ScannerState::stTagOpen);
        } else if (c == '&') {
            s_.entityName.Clear();
            DecodeEntity(); // a lone "&" stands for a space; the second one starts a new name
        } else {
            s_.entityName.Append(c);
        }
    }

    // Inside "<!-- ... ": only "--" followed by ">" ends it.
    void Comment(uint8_t c) noexcept {
        if (c == '-') {
            Enter(ScannerState::stCommentDash);
        }
    }

    // After "<!".
    void Bang(uint8_t c) noexcept {
        if (c == '-') {
            Enter(ScannerState::stBangDash);
        } else if (c == '>') {
            Enter(ScannerState::stText);
        } else {
            s_.tagText.Assign('!');
            s_.tagText.Append(UpperCaseTable[c]);
            Enter(ScannerState::stTag);
        }
    }

    // After "<!-".
    void BangDash(uint8_t c) noexcept {
        if (c == '-') {
            Enter(ScannerState::stComment);
        } else if (c == '>') {
            Enter(ScannerState::stText);
        } else {
            s_.tagText.Assign('!');
            s_.tagText.Append('-');
            s_.tagText.Append(UpperCaseTable[c]);
            Enter(ScannerState::stTag);
        }
    }

    // One hyphen inside a comment.
    void CommentDash(uint8_t c) noexcept {
        Enter(c == '-' ? ScannerState::stCommentDashDash : ScannerState::stComment);
    }

    // Two or more hyphens inside a comment.
    void CommentDashDash(uint8_t c) noexcept {
        if (c == '>') {
            Enter(ScannerState::stText);
        } else if (c != '-') {
            Enter(ScannerState::stComment);
        }
    }

    void DecodeEntity() noexcept { tagsift::DecodeEntity(s_, buffer_, written_); }

    void FinishTag() noexcept {
        Enter(ScannerState::stText);
        tagsift::FinishTag(s_, buffer_, written_);
    }

    HtmlFilterState& s_;
    uint8_t* buffer_;
    int32_t& written_;
};

} // namespace

void ScanWindowReference(HtmlFilterState& state, uint8_t* buffer, int32_t& written,
                         int32_t limit) noexcept {
    Scanner scanner(state, buffer, written);
    while (state.windowPos <= state.windowLast && written <= limit) {
        scanner.Step(state.window[state.windowPos]);
        ++state.windowPos;
    }
}

// The reference loop, with the fast path given the window whenever it may take a run: after it
// returns, the byte where it stopped is one reference step, so every turn makes progress.
void ScanWindowWith(filter::InstructionSet set, HtmlFilterState& state, uint8_t* buffer,
                    int32_t& written, int32_t limit) noexcept {
    const FastPathFunction fastPath = FastPathFor(set);
    Scanner scanner(state, buffer, written);
    while (state.windowPos <= state.windowLast && written <= limit) {
        if (FastPathTakes(state.scanState) &&
            state.windowLast + 1 - state.windowPos >= kFastPathMinInput) {
            fastPath(state, buffer, written, limit);
            if (state.windowPos > state.windowLast || written > limit) {
                break;
            }
        }
        scanner.Step(state.window[state.windowPos]);
        ++state.windowPos;
    }
}

void ScanWindow(HtmlFilterState& state, uint8_t* buffer, int32_t& written, int32_t limit) noexcept {
    ScanWindowWith(filter::ChosenInstructionSet(), state, buffer, written, limit);
}

} // namespace tagsift
