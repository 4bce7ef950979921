// Where a document's text goes and in what form: the filter's bytes decoded to UTF-8 by the rule
// of its filter (or the charset named with --input-encoding) with the platform's line ends, or,
// with --raw, exactly as the filter gives them. Into a file or into memory, chunk by chunk.
#pragma once

#include "CharsetText.h"
#include "DocumentType.h"
#include "LineEnds.h"
#include "Utf8Text.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace siftcat {

struct TextForm {
    bool raw = false;
    std::string inputEncoding; // empty: the filter's own rule
};

class TextWriter {
public:
    // Writes into `file`, or, when it is null, into Memory(). `form.inputEncoding` must be one
    // CharsetText::Open or IsUtf8Name accepts.
    TextWriter(const TextForm& form, DocumentType type, std::FILE* file);

    // False when the file cannot be written.
    bool Write(const char* bytes, size_t count);
    // The end of the document: what a decoder still held.
    bool Finish();

    // Text of siftcat's own (a --header line) that goes out just before the document's first
    // byte, or at the end of a document without text; never when nothing at all is written.
    void SetPreamble(std::string preamble) { preamble_ = std::move(preamble); }
    bool WritePreamble();

    // True when the text so far is empty or ends with a line end.
    bool EndsWithLineEnd() const { return atLineStart_; }

    std::string& Memory() { return memory_; }

    // Whether anything went out: text or the preamble.
    bool WroteAny() const { return wroteAny_; }

private:
    bool Emit(const char* text, size_t size);
    void Decode(const char* bytes, size_t count, bool last, std::string& out);

    bool raw_;
    std::FILE* file_;
    std::optional<Utf8Text> utf8_;
    const SingleByteCharset* singleByte_ = nullptr;
    std::unique_ptr<CharsetText> charset_;
    LineEnds lineEnds_;
    std::string decoded_;
    std::string converted_;
    std::string memory_;
    std::string preamble_;
    bool atLineStart_ = true;
    bool wroteAny_ = false;
};

} // namespace siftcat
