/*
 * Turns a filter's chunks into output. The constructor picks at most one decoder; Write and Finish
 * then run decoded text through the line-end conversion into Emit, which sends it to the file or
 * to memory, putting any pending preamble in front. Raw output skips decoding and conversion.
 * Finish has to come after the last Write, because a decoder may still hold the start of a cut
 * sequence.
 */
#include "TextWriter.h"

namespace siftcat {

TextWriter::TextWriter(const TextForm& form, DocumentType type, std::FILE* file)
    : raw_(form.raw), file_(file), lineEnds_(PlatformLineEnd()) {
    if (raw_) {
        return;
    }
    if (!form.inputEncoding.empty()) {
        if (IsUtf8Name(form.inputEncoding)) {
            utf8_.emplace(); // strict: invalid bytes become U+FFFD
        } else {
            charset_ = CharsetText::Open(form.inputEncoding);
        }
    } else if (type == DocumentType::Html) {
        // Tagsift copies the page's bytes and writes entities as Latin-1 bytes: valid UTF-8 is
        // the page's own UTF-8, any other byte reads best as Windows-1252.
        utf8_.emplace(SingleByteCharset::Windows1252());
    } else {
        singleByte_ = &SingleByteCharset::Windows1252();
    }
}

void TextWriter::Decode(const char* bytes, size_t count, bool last, std::string& out) {
    if (utf8_) {
        utf8_->Decode(bytes, count, last, out);
    } else if (charset_) {
        charset_->Decode(bytes, count, last, out);
    } else if (singleByte_ != nullptr) {
        singleByte_->Decode(bytes, count, out);
    }
}

bool TextWriter::Write(const char* bytes, size_t count) {
    if (raw_) {
        if (count > 0) {
            // Raw text keeps its CRs, so a final CR counts as a line end too; an empty chunk
            // changes nothing.
            atLineStart_ = bytes[count - 1] == '\r' || bytes[count - 1] == '\n';
        }
        return Emit(bytes, count);
    }
    // Both buffers are members, so their capacity can serve the next chunk.
    decoded_.clear();
    Decode(bytes, count, false, decoded_);
    converted_.clear();
    lineEnds_.Convert(decoded_, converted_);
    return Emit(converted_.data(), converted_.size());
}

bool TextWriter::Finish() {
    if (raw_) {
        return file_ == nullptr || std::fflush(file_) == 0;
    }
    decoded_.clear();
    Decode(nullptr, 0, true, decoded_);
    converted_.clear();
    lineEnds_.Convert(decoded_, converted_);
    return Emit(converted_.data(), converted_.size()) &&
           (file_ == nullptr || std::fflush(file_) == 0);
}

bool TextWriter::WritePreamble() {
    if (preamble_.empty()) {
        return true;
    }
    // Emptied before the write, so the preamble is tried once only, even if writing fails.
    const std::string preamble = std::move(preamble_);
    preamble_.clear();
    wroteAny_ = true;
    if (file_ == nullptr) {
        memory_ += preamble;
        return true;
    }
    return std::fwrite(preamble.data(), 1, preamble.size(), file_) == preamble.size();
}

bool TextWriter::Emit(const char* text, size_t size) {
    // A chunk may decode to nothing, such as a lone lead byte; returning here keeps the preamble
    // waiting for real text.
    if (size == 0) {
        return true;
    }
    if (!WritePreamble()) {
        return false;
    }
    wroteAny_ = true;
    if (!raw_) {
        atLineStart_ = text[size - 1] == '\n';
    }
    if (file_ == nullptr) {
        memory_.append(text, size);
        return true;
    }
    return std::fwrite(text, 1, size, file_) == size;
}

} // namespace siftcat
