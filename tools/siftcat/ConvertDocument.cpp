/*
 * Takes one input from opening to written text: the type is settled first, then the filter, then a
 * create, read, close sequence on the source's stream record. The filter pulls document bytes
 * through the source's callbacks while the loop here pulls text from the filter and hands it to
 * the writer. The source must outlive the close, because the record lies inside it.
 */
#include "ConvertDocument.h"

#include "DocumentSource.h"
#include "ErrorText.h"
#include "FileNames.h"

#include <vector>

namespace siftcat {

namespace {

constexpr int32_t kChunkSize = 65536;

ConversionResult Failed(std::string problem) {
    ConversionResult result;
    result.ok = false;
    result.problem = std::move(problem);
    return result;
}

} // namespace

ConversionResult ConvertDocument(const Conversion& conversion, const Input& input, std::FILE* out,
                                 const std::string& preamble) {
    if (!input.problem.empty()) {
        return Failed(input.problem);
    }
    std::unique_ptr<DocumentSource> source;
    std::optional<DocumentType> type = conversion.type;
    if (input.standardInput) {
        source = DocumentSource::StandardInput();
        if (!type && !conversion.filters->ServesAll()) {
            const std::string& head = source->Head(kSniffBytes);
            type = TypeByContent(head.data(), head.size());
        }
    } else {
        std::error_code error;
        // Checked before opening because fopen on Linux opens a directory and only reading it
        // fails. The error_code overload returns false instead of throwing when the path cannot be
        // examined.
        if (std::filesystem::is_directory(input.path, error)) {
            return Failed("is a directory");
        }
        std::string reason;
        source = DocumentSource::OpenFile(input.path, reason);
        if (!source) {
            return Failed("cannot open: " + reason);
        }
        if (!type) {
            type = TypeByName(Utf8FromPath(input.path.filename()));
        }
    }
    if (!type && !conversion.filters->ServesAll()) {
        return Failed("no filter for this file (use --type)");
    }
    // Html stands in only when no type was found and the filters serve all types; any other
    // untyped document was turned away above.
    const ChosenFilter filter = conversion.filters->For(type.value_or(DocumentType::Html));
    if (input.standardInput && filter.type == DocumentType::WordPerfect) {
        std::string reason;
        if (!source->Spool(reason)) {
            return Failed("cannot spool standard input: " + reason);
        }
    }

    ConversionResult result;
    TextWriter writer(conversion.form, filter.type, out);
    writer.SetPreamble(preamble);
    FilteredStream* stream = source->Stream();
    const int32_t created = filter.library->CreateFilteredStream(stream);
    if (created != 0) {
        return Failed(filter.name + ": " + FilterResultText(created, source->LastCallbackError()));
    }
    std::vector<char> chunk(kChunkSize);
    for (;;) {
        int32_t written = 0;
        const int32_t code =
            filter.library->ReadFilteredStream(stream, chunk.data(), kChunkSize, &written);
        // Checked before the cast to size_t, where a count of -1 would become a huge length.
        if (written < 0 || written > kChunkSize) {
            result = Failed(filter.name + ": reported an impossible byte count");
            break;
        }
        // Written before the result code is looked at, so text delivered along with a failure is
        // kept.
        if (!writer.Write(chunk.data(), static_cast<size_t>(written))) {
            result = Failed("cannot write the text");
            break;
        }
        if (code != 0) {
            result =
                Failed(filter.name + ": " + FilterResultText(code, source->LastCallbackError()));
            break;
        }
        // A chunk that is not full marks the end: 150000 bytes of text come as 65536, 65536 and
        // 18928, and 131072 bytes need a third read that gives 0.
        if (written < kChunkSize) {
            break; // the end of the text
        }
    }
    // Close once, also after a failed read. A plug-in that closed itself after the failure
    // answers 87 here; the read's failure is what is reported.
    const int32_t closed = filter.library->CloseFilteredStream(stream);
    if (result.ok && closed != 0) {
        result = Failed(filter.name + ": " + FilterResultText(closed, 0));
    }
    // Finish stands first in the condition so that it runs after a failure too, without replacing
    // the earlier problem.
    if (!writer.Finish() && result.ok) {
        result = Failed("cannot write the text");
    }
    if (result.ok && !writer.WritePreamble()) {
        result = Failed("cannot write the text");
    }
    result.bytesRead = source->BytesRead();
    result.endsWithLineEnd = writer.EndsWithLineEnd();
    result.wroteAny = writer.WroteAny() || result.ok;
    if (out == nullptr) {
        result.text = std::move(writer.Memory());
    }
    return result;
}

} // namespace siftcat
