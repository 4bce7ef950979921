// A document behind the filter callbacks: a file, or standard input. ReadProc reads from the
// current position, SeekProc moves it (files only). Standard input can show its first bytes
// before the filter reads (to choose the filter by them) and can be spooled to a temporary file
// for a filter that seeks. The stream record's first reserved field carries the owner.
#pragma once

#include "FilteredStream.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace siftcat {

class DocumentSource {
public:
    // Null, with the system's reason, when the file does not open.
    static std::unique_ptr<DocumentSource> OpenFile(const std::filesystem::path& path,
                                                    std::string& reason);
    static std::unique_ptr<DocumentSource> StandardInput();

    ~DocumentSource();
    DocumentSource(const DocumentSource&) = delete;
    DocumentSource& operator=(const DocumentSource&) = delete;

    // The first bytes, read ahead and delivered again by ReadProc (standard input): as many as
    // the type needs to be told from them (TypeByContent), at most `limit`.
    const std::string& Head(size_t limit);

    // Copies the whole of standard input (with the bytes read ahead) into a temporary file that
    // is already deleted from its folder, so that nothing is left behind whatever happens, and
    // reads and seeks there from then on. False, with the reason, when that fails.
    bool Spool(std::string& reason);

    FilteredStream* Stream() { return &record_; }

    // The last nonzero code a callback answered, so that a filter's result can be told apart
    // from a host code passed back through it; 0 when none failed.
    int32_t LastCallbackError() const { return lastCallbackError_; }

    // Document bytes delivered to the filter so far.
    uint64_t BytesRead() const { return bytesRead_; }

private:
    DocumentSource(std::FILE* file, bool owned, bool seekable);

    static int32_t FILTER_CALL Read(FilteredStream* stream, void* buffer, int32_t count,
                                    int32_t* delivered);
    static int32_t FILTER_CALL Seek(FilteredStream* stream, int32_t* distance,
                                    uint32_t* newPosition, int32_t origin);
    static DocumentSource& Owner(FilteredStream* stream);
    int32_t Fail(int32_t code);

    std::FILE* file_;
    bool owned_;    // closed with the source (not standard input)
    bool seekable_; // a file, or spooled standard input
    std::string head_;
    size_t headUsed_ = 0;
    bool headTaken_ = false;
    int32_t lastCallbackError_ = 0;
    uint64_t bytesRead_ = 0;
    FilteredStream record_{};
};

} // namespace siftcat
