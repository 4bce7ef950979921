#include "TagWords.h"

#include "HtmlTables.h"

#include <cstring>

namespace tagsift {

namespace {

constexpr TagName kScriptEnd = MakeTagName("/SCRIPT");

uint32_t Word(const void* bytes) noexcept {
    uint32_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

// The whole text equals the name: length byte and first three letters at once, then the rest.
// Every name here has at least three letters, so the first word never reaches past them.
bool Equals(const ShortString& text, const TagName& name) noexcept {
    return Word(&text) == Word(&name) &&
           std::memcmp(text.bytes + 3, name.bytes + 3, name.length - 3u) == 0;
}

// The text begins with the name's letters: the first four letters at once, then the rest.
bool BeginsWith(const ShortString& text, const TagName& name) noexcept {
    return text.length >= name.length && Word(text.bytes) == Word(name.bytes) &&
           std::memcmp(text.bytes + 4, name.bytes + 4, name.length - 4u) == 0;
}

} // namespace

bool IsScriptEndTag(const ShortString& tagText) noexcept {
    return Equals(tagText, kScriptEnd);
}

bool IsHeadTag(const ShortString& tagText) noexcept {
    return Equals(tagText, kHeadTag);
}

bool IsHeadEndTag(const ShortString& tagText) noexcept {
    return Equals(tagText, kHeadEndTag);
}

bool IsBodyTag(const ShortString& tagText) noexcept {
    return BeginsWith(tagText, kBodyTag) && (tagText.length == 4 || tagText.bytes[4] <= 32);
}

bool IsTitleTag(const ShortString& tagText) noexcept {
    return Equals(tagText, kTitleTag);
}

bool IsTitleEndTag(const ShortString& tagText) noexcept {
    return Equals(tagText, kTitleEndTag);
}

} // namespace tagsift
