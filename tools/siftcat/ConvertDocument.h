// One document through its filter: the source opened (standard input read ahead, and spooled for
// Docsift, which seeks), the filter chosen, the text pulled out and written.
#pragma once

#include "FilterSet.h"
#include "InputList.h"
#include "TextWriter.h"

#include <cstdio>
#include <optional>
#include <string>

namespace siftcat {

struct Conversion {
    const FilterSet* filters = nullptr;
    std::optional<DocumentType> type; // --type
    TextForm form;
};

struct ConversionResult {
    bool ok = true;
    std::string problem;    // when not ok: the rest of the error line after the name
    uint64_t bytesRead = 0; // document bytes the filter read
    std::string text;       // the text, when written to memory
    bool endsWithLineEnd = true;
    bool wroteAny = false; // text or preamble written (a document without text counts if ok)
};

// Writes the text to `out`, or into the result's text when `out` is null; `preamble` goes just
// before the text (see TextWriter::SetPreamble).
ConversionResult ConvertDocument(const Conversion& conversion, const Input& input, std::FILE* out,
                                 const std::string& preamble = {});

} // namespace siftcat
