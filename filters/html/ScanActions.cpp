#include "ScanActions.h"

#include "EntityDecoder.h"
#include "TagIndex.h"
#include "TagWords.h"

namespace tagsift {

void FinishTag(HtmlFilterState& s, uint8_t* buffer, int32_t& written) noexcept {
    const ShortString& tag = s.TagText;

    if (s.NotInScript) {
        if (IsScriptTag(tag)) {
            s.NotInScript = false;
        }
    } else if (IsScriptEndTag(tag)) {
        s.NotInScript = true;
    }

    if (s.InHead) {
        if (IsHeadTag(tag)) {
            s.OutputOn = false;
            return;
        }
        if (IsHeadEndTag(tag) || IsBodyTag(tag)) {
            s.OutputOn = true;
            s.InHead = false;
            return;
        }
        if (IsTitleTag(tag)) {
            s.OutputOn = true;
        } else if (IsTitleEndTag(tag)) {
            // The title always ends its line, even when a script hides the tag.
            s.OutputOn = false;
            WriteByte(s, buffer, written, kCR);
            return;
        }
    }

    if (Speaking(s)) {
        if (IsBreakTag(tag)) {
            WriteByte(s, buffer, written, kCR);
        } else if (s.LastOut > kSpace) {
            WriteByte(s, buffer, written, kSpace);
        }
    }
}

void DecodeEntity(HtmlFilterState& s, uint8_t* buffer, int32_t& written) noexcept {
    if (Speaking(s)) {
        WriteByte(s, buffer, written, EntityValue(s.EntityName));
    }
}

} // namespace tagsift
