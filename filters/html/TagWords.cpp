#include "TagWords.h"

#include "HtmlTables.h"

#include <cstring>

namespace tagsift {

namespace {

constexpr TagName kHead = MakeTagName("HEAD");
constexpr TagName kHeadEnd = MakeTagName("/HEAD");
constexpr TagName kTitle = MakeTagName("TITLE");
constexpr TagName kTitleEnd = MakeTagName("/TITLE");
constexpr TagName kScript = MakeTagName("SCRIPT");
constexpr TagName kScriptEnd = MakeTagName("/SCRIPT");
constexpr TagName kBody = MakeTagName("BODY");

uint32_t Word(const void* bytes) noexcept {
    uint32_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

// The whole text equals the name: length byte and first three letters at once, then the rest.
// Every name here has at least three letters, so the first word never reaches past them.
bool Equals(const ShortString& text, const TagName& name) noexcept {
    return Word(&text) == Word(&name) &&
           std::memcmp(text.Bytes + 3, name.Bytes + 3, name.Length - 3u) == 0;
}

// The text begins with the name's letters: the first four letters at once, then the rest.
bool BeginsWith(const ShortString& text, const TagName& name) noexcept {
    return text.Length >= name.Length && Word(text.Bytes) == Word(name.Bytes) &&
           std::memcmp(text.Bytes + 4, name.Bytes + 4, name.Length - 4u) == 0;
}

} // namespace

bool IsScriptTag(const ShortString& tagText) noexcept {
    return BeginsWith(tagText, kScript);
}

bool IsScriptEndTag(const ShortString& tagText) noexcept {
    return Equals(tagText, kScriptEnd);
}

bool IsHeadTag(const ShortString& tagText) noexcept {
    return Equals(tagText, kHead);
}

bool IsHeadEndTag(const ShortString& tagText) noexcept {
    return Equals(tagText, kHeadEnd);
}

bool IsBodyTag(const ShortString& tagText) noexcept {
    return BeginsWith(tagText, kBody) && (tagText.Length == 4 || tagText.Bytes[4] <= 32);
}

bool IsTitleTag(const ShortString& tagText) noexcept {
    return Equals(tagText, kTitle);
}

bool IsTitleEndTag(const ShortString& tagText) noexcept {
    return Equals(tagText, kTitleEnd);
}

} // namespace tagsift
