#include "HtmlScanner.h"

#include "EntityDecoder.h"
#include "HtmlTables.h"
#include "TagIndex.h"
#include "TagWords.h"

namespace tagsift {

namespace {

constexpr uint8_t kCR = 13;
constexpr uint8_t kSpace = 32;

// One run over a window: the stream's state and the caller's output buffer. Each state has its
// own step; a step looks at one byte and writes at most one.
class Scanner {
public:
    Scanner(HtmlFilterState& state, uint8_t* buffer, int32_t& written)
        : s_(state), buffer_(buffer), written_(written) {}

    void Step(uint8_t c) noexcept {
        switch (s_.ScanState) {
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
    void Write(uint8_t b) noexcept {
        buffer_[written_++] = b;
        s_.LastOut = b;
    }

    // Text, entities and tag spaces are written only outside a silenced head and outside scripts.
    bool Speaking() const noexcept { return s_.OutputOn && s_.NotInScript; }

    void Enter(ScannerState next) noexcept { s_.ScanState = next; }

    // Text: a run of white space (any byte up to 32) shrinks to its first byte, kept as it is.
    void Text(uint8_t c) noexcept {
        if (c == '&') {
            s_.EntityName.Clear();
            Enter(ScannerState::stEntity);
        } else if (c == '<') {
            Enter(ScannerState::stTagOpen);
        } else if (Speaking() && (s_.LastOut > kSpace || c > kSpace)) {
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
            s_.TagText.Assign(UpperCaseTable[c]);
            Enter(ScannerState::stTag);
        }
    }

    // Inside a tag. In a script a "<" starts the tag afresh, so "a<b" in code is not taken for
    // a tag that swallows the closing script tag.
    void Tag(uint8_t c) noexcept {
        if (c == '>') {
            FinishTag();
        } else if (c == '<' && !s_.NotInScript) {
            s_.TagText.Clear();
        } else {
            s_.TagText.Append(UpperCaseTable[c]);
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
            s_.EntityName.Clear();
            DecodeEntity(); // a lone "&" stands for a space; the second one starts a new name
        } else {
            s_.EntityName.Append(c);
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
            s_.TagText.Assign('!');
            s_.TagText.Append(UpperCaseTable[c]);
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
            s_.TagText.Assign('!');
            s_.TagText.Append('-');
            s_.TagText.Append(UpperCaseTable[c]);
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

    void DecodeEntity() noexcept {
        if (Speaking()) {
            Write(EntityValue(s_.EntityName));
        }
    }

    // The ">" of a tag: script switch, then the head rules, then the line break or space.
    void FinishTag() noexcept {
        Enter(ScannerState::stText);
        const ShortString& tag = s_.TagText;

        if (s_.NotInScript) {
            if (IsScriptTag(tag)) {
                s_.NotInScript = false;
            }
        } else if (IsScriptEndTag(tag)) {
            s_.NotInScript = true;
        }

        if (s_.InHead) {
            if (IsHeadTag(tag)) {
                s_.OutputOn = false;
                return;
            }
            if (IsHeadEndTag(tag) || IsBodyTag(tag)) {
                s_.OutputOn = true;
                s_.InHead = false;
                return;
            }
            if (IsTitleTag(tag)) {
                s_.OutputOn = true;
            } else if (IsTitleEndTag(tag)) {
                // The title always ends its line, even when a script hides the tag.
                s_.OutputOn = false;
                Write(kCR);
                return;
            }
        }

        if (Speaking()) {
            if (IsBreakTag(tag)) {
                Write(kCR);
            } else if (s_.LastOut > kSpace) {
                Write(kSpace);
            }
        }
    }

    HtmlFilterState& s_;
    uint8_t* buffer_;
    int32_t& written_;
};

} // namespace

void ScanWindow(HtmlFilterState& state, uint8_t* buffer, int32_t& written, int32_t limit) noexcept {
    Scanner scanner(state, buffer, written);
    while (state.WindowPos <= state.WindowLast && written <= limit) {
        scanner.Step(state.Window[state.WindowPos]);
        ++state.WindowPos;
    }
}

} // namespace tagsift
