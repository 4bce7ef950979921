// The tag texts that switch the head and script rules. Each test first compares one 32-bit word
// (the length byte and three letters, or four letters) and only then the rest of the text.
#pragma once

#include "ShortString.h"

namespace tagsift {

bool IsScriptTag(const ShortString& tagText) noexcept;    // begins with SCRIPT
bool IsScriptEndTag(const ShortString& tagText) noexcept; // exactly /SCRIPT
bool IsHeadTag(const ShortString& tagText) noexcept;      // exactly HEAD
bool IsHeadEndTag(const ShortString& tagText) noexcept;   // exactly /HEAD
bool IsBodyTag(const ShortString& tagText) noexcept;      // BODY, alone or before a blank
bool IsTitleTag(const ShortString& tagText) noexcept;     // exactly TITLE
bool IsTitleEndTag(const ShortString& tagText) noexcept;  // exactly /TITLE

} // namespace tagsift
