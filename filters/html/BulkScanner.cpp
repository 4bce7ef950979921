// The bulk scanner: the same nine states as the reference, but each state that can last for many
// bytes (text, tag, comment) takes its whole run at once, a block of bytes at a time, and stops
// only at the bytes that change something; a page's body, the bulk of most documents, goes
// through BodyChunks.h 64 bytes at a time. The reading position, the written count and the
// scanner state live in locals for the whole window and go back to the state block at the end.
#include "HtmlScanner.h"

#include "BodyChunks.h"
#include "ByteLanes.h"
#include "HtmlTables.h"
#include "ScanActions.h"
#include "TagIndex.h"

namespace tagsift {

namespace {

// Byte tests for FindFirst: a block form and a single-byte form for the bytes after the last
// whole block.
struct MarkupStart {
    template <typename L> static typename L::Mask In(typename L::Block b) noexcept {
        return L::Equal(b, '<') | L::Equal(b, '&');
    }
    static bool At(uint8_t c) noexcept { return c == '<' || c == '&'; }
};

struct NotBlank {
    template <typename L> static typename L::Mask In(typename L::Block b) noexcept {
        return L::Above(b, kSpace);
    }
    static bool At(uint8_t c) noexcept { return c > kSpace; }
};

struct Dash {
    template <typename L> static typename L::Mask In(typename L::Block b) noexcept {
        return L::Equal(b, '-');
    }
    static bool At(uint8_t c) noexcept { return c == '-'; }
};

// Spoken text from pos: copies bytes and shrinks white space (a byte of 32 or less is written only
// after a byte above 32), up to the first "<" or "&" (left unread), the end of the window or the
// byte that fills the output (read). Returns the next position to scan.
template <typename L>
int32_t SpeakText(HtmlFilterState& s, int32_t pos, int32_t end, uint8_t* out, int32_t& written,
                  int32_t limit) noexcept {
    const uint8_t* const win = s.Window;
    int32_t w = written;
    uint8_t lastOut = s.LastOut;
    for (;;) {
        // Whole blocks while both the window and the output have room for one.
        while (end - pos >= L::kBytes && limit - w >= L::kBytes - 1) {
            const typename L::Block b = L::Load(win + pos);
            const typename L::Mask blank = L::AtMost(b, kSpace);
            const typename L::Mask blankBefore =
                L::Next(blank) | (lastOut <= kSpace ? L::kFirstMark : 0);
            const typename L::Mask stop =
                (blank & blankBefore) | L::Equal(b, '<') | L::Equal(b, '&');
            if (stop == 0) {
                L::Store(out + w, b);
                w += L::kBytes;
                pos += L::kBytes;
                lastOut = win[pos - 1];
                continue;
            }
            const int n = L::First(stop);
            for (int i = 0; i < n; ++i) {
                out[w + i] = win[pos + i];
            }
            w += n;
            pos += n;
            if (n > 0) {
                lastOut = win[pos - 1];
            }
            const uint8_t c = win[pos];
            if (c == '<' || c == '&') {
                written = w;
                s.LastOut = lastOut;
                return pos;
            }
            // White space after white space: drop it and the rest of its run.
            pos = FindFirst<L, NotBlank>(win, pos + 1, end);
        }
        // Byte by byte near the end of the window or of the output.
        if (pos == end || w > limit) {
            break;
        }
        const uint8_t c = win[pos];
        if (c == '<' || c == '&') {
            break;
        }
        ++pos;
        if (lastOut > kSpace || c > kSpace) {
            out[w++] = c;
            lastOut = c;
        }
    }
    written = w;
    s.LastOut = lastOut;
    return pos;
}

// Inside a tag: appends the bytes up to the first ">" (or, in a script, "<") to the tag text,
// folded to upper case and cut at its capacity. Returns the position of that byte, or end.
template <typename L>
int32_t CollectTag(ShortString& tag, const uint8_t* win, int32_t pos, int32_t end,
                   bool inScript) noexcept {
    const typename L::Mask lessMark = inScript ? ~typename L::Mask{0} : 0;
    uint8_t length = tag.Length;
    while (end - pos >= L::kBytes) {
        const typename L::Block b = L::Load(win + pos);
        const typename L::Mask stop = L::Equal(b, '>') | (L::Equal(b, '<') & lessMark);
        const int n = stop != 0 ? L::First(stop) : L::kBytes;
        if (length <= ShortString::kCapacity - L::kBytes) {
            // The bytes stored past the new length are never read.
            L::Store(tag.Bytes + length, L::UpperCase(b));
            length = static_cast<uint8_t>(length + n);
        } else {
            for (int i = 0; i < n && length < ShortString::kCapacity; ++i) {
                tag.Bytes[length++] = UpperCaseTable[win[pos + i]];
            }
        }
        pos += n;
        if (stop != 0) {
            tag.Length = length;
            return pos;
        }
    }
    tag.Length = length;
    for (; pos < end; ++pos) {
        const uint8_t c = win[pos];
        if (c == '>' || (c == '<' && inScript)) {
            break;
        }
        tag.Append(UpperCaseTable[c]);
    }
    return pos;
}

// The ">" of the usual tag, in a page's body outside a script: of FinishTag's rules only the
// script switch and the line break or space can apply. Every other tag goes to FinishTag.
void FinishTagQuick(HtmlFilterState& s, uint8_t* out, int32_t& written) noexcept {
    if (s.InHead || !s.NotInScript) {
        FinishTag(s, out, written);
        return;
    }
    const ShortString& tag = s.TagText;
    if (body::StartsScript(tag)) {
        s.NotInScript = false;
    } else if (s.OutputOn) {
        if (IsBreakTagQuick(tag)) {
            WriteByte(s, out, written, kCR);
        } else if (s.LastOut > kSpace) {
            WriteByte(s, out, written, kSpace);
        }
    }
}

template <typename L>
void Scan(HtmlFilterState& s, uint8_t* out, int32_t& written, int32_t limit) noexcept {
    const uint8_t* const win = s.Window;
    const int32_t end = s.WindowLast + 1;
    int32_t pos = s.WindowPos;
    int32_t w = written;
    ScannerState state = s.ScanState;

    // Each turn takes one run or one byte that changes state; every write is followed by a new
    // check of the output limit, as in the reference, so the scan stops at the same byte. Text,
    // "<" and the tag after it follow each other directly, the common course of a page.
    while (pos < end && w <= limit) {
        switch (state) {
        case ScannerState::stText:
            if (Speaking(s)) {
                if (!s.InHead) {
                    pos = body::RunBody<L>(s, pos, end, out, w, limit, state);
                    if (state != ScannerState::stText || !Speaking(s)) {
                        break; // a tag open at the window's end, or a script that began
                    }
                }
                pos = SpeakText<L>(s, pos, end, out, w, limit);
                if (pos == end || w > limit) {
                    break;
                }
            } else {
                pos = FindFirst<L, MarkupStart>(win, pos, end);
                if (pos == end) {
                    break;
                }
            }
            if (win[pos++] != '<') {
                s.EntityName.Clear();
                state = ScannerState::stEntity;
                break;
            }
            state = ScannerState::stTagOpen;
            if (pos == end) {
                break;
            }
            [[fallthrough]];

        case ScannerState::stTagOpen: {
            const uint8_t c = win[pos];
            if (c == '!') {
                ++pos;
                state = ScannerState::stBang;
                break;
            }
            if (c == '>') {
                ++pos;
                state = ScannerState::stText;
                break;
            }
            state = ScannerState::stTag;
            if (c == '<' && !s.NotInScript) {
                // In a script a "<" would start the tag afresh; right after "<" it is the text.
                s.TagText.Assign('<');
                if (++pos == end) {
                    break;
                }
            } else {
                // The first byte is collected with the rest, so the tag text is stored in whole
                // blocks from its start and the tag tests read it back from one store.
                s.TagText.Clear();
            }
            [[fallthrough]];
        }

        case ScannerState::stTag:
            pos = CollectTag<L>(s.TagText, win, pos, end, !s.NotInScript);
            if (pos == end) {
                break;
            }
            if (win[pos++] == '>') {
                state = ScannerState::stText;
                FinishTagQuick(s, out, w);
            } else {
                s.TagText.Clear(); // "<" in a script starts the tag afresh
            }
            break;

        case ScannerState::stEntity:
            // Names are short: byte by byte up to the byte that ends one.
            while (pos < end) {
                const uint8_t c = win[pos++];
                if (c <= kSpace || c == ';' || c == '>') {
                    DecodeEntity(s, out, w);
                    state = ScannerState::stText;
                    break;
                }
                if (c == '<') {
                    DecodeEntity(s, out, w);
                    state = ScannerState::stTagOpen;
                    break;
                }
                if (c == '&') {
                    s.EntityName.Clear();
                    DecodeEntity(s, out, w);
                    break;
                }
                s.EntityName.Append(c);
            }
            break;

        case ScannerState::stComment:
            pos = FindFirst<L, Dash>(win, pos, end);
            if (pos < end) {
                ++pos;
                state = ScannerState::stCommentDash;
            }
            break;

        case ScannerState::stBang: {
            const uint8_t c = win[pos++];
            if (c == '-') {
                state = ScannerState::stBangDash;
            } else if (c == '>') {
                state = ScannerState::stText;
            } else {
                s.TagText.Assign('!');
                s.TagText.Append(UpperCaseTable[c]);
                state = ScannerState::stTag;
            }
            break;
        }

        case ScannerState::stBangDash: {
            const uint8_t c = win[pos++];
            if (c == '-') {
                state = ScannerState::stComment;
            } else if (c == '>') {
                state = ScannerState::stText;
            } else {
                s.TagText.Assign('!');
                s.TagText.Append('-');
                s.TagText.Append(UpperCaseTable[c]);
                state = ScannerState::stTag;
            }
            break;
        }

        case ScannerState::stCommentDash:
            state = win[pos++] == '-' ? ScannerState::stCommentDashDash : ScannerState::stComment;
            break;

        case ScannerState::stCommentDashDash: {
            const uint8_t c = win[pos++];
            if (c == '>') {
                state = ScannerState::stText;
            } else if (c != '-') {
                state = ScannerState::stComment;
            }
            break;
        }
        }
    }

    s.WindowPos = pos;
    s.ScanState = state;
    written = w;
}

} // namespace

void ScanWindow(HtmlFilterState& state, uint8_t* buffer, int32_t& written, int32_t limit) noexcept {
#if defined(__SSE2__)
    Scan<Sse2Lanes>(state, buffer, written, limit);
#else
    Scan<WordLanes>(state, buffer, written, limit);
#endif
}

void ScanWindowWordwise(HtmlFilterState& state, uint8_t* buffer, int32_t& written,
                        int32_t limit) noexcept {
    Scan<WordLanes>(state, buffer, written, limit);
}

} // namespace tagsift
