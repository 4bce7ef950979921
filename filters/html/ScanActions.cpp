/*
 * Applies a finished tag or entity to the stream state and the output. The script switch and head
 * rules change notInScript and outputOn before the last write tests them, so a tag acts under the
 * state it has just set: SCRIPT writes nothing, /SCRIPT may write a space. Entities pass the same
 * test.
 */
#include "ScanActions.h"

#include "EntityDecoder.h"
#include "TagIndex.h"
#include "TagWords.h"

namespace tagsift {

void FinishTag(HtmlFilterState& s, uint8_t* buffer, int32_t& written) noexcept {
    const ShortString& tag = s.tagText;

    if (s.notInScript) {
        if (IsScriptTag(tag)) {
            s.notInScript = false;
        }
    } else if (IsScriptEndTag(tag)) {
        s.notInScript = true;
    }

    if (s.inHead) {
        if (IsHeadTag(tag)) {
            s.outputOn = false;
            return;
        }
        if (IsHeadEndTag(tag) || IsBodyTag(tag)) {
            s.outputOn = true;
            s.inHead = false;
            return;
        }
        if (IsTitleTag(tag)) {
            s.outputOn = true;
        } else if (IsTitleEndTag(tag)) {
            // The title always ends its line, even when a script hides the tag.
            s.outputOn = false;
            WriteByte(s, buffer, written, kCR);
            return;
        }
    }

    if (Speaking(s)) {
        // Unlike the space, the CR is written after a blank too, so two break tags give two.
        if (IsBreakTag(tag)) {
            WriteByte(s, buffer, written, kCR);
        } else if (s.lastOut > kSpace) {
            WriteByte(s, buffer, written, kSpace);
        }
    }
}

void DecodeEntity(HtmlFilterState& s, uint8_t* buffer, int32_t& written) noexcept {
    if (Speaking(s)) {
        WriteByte(s, buffer, written, EntityValue(s.entityName));
    }
}

} // namespace tagsift
