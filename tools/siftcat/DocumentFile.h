// A document file behind the filter callbacks: ReadProc reads from the current position,
// SeekProc moves it. The stream record's first reserved field carries the owner.
#pragma once

#include "FilteredStream.h"

#include <cstdio>
#include <memory>
#include <string>

namespace siftcat {

// The host's own error codes, as Windows numbers them; a plug-in passes them back unchanged.
constexpr int32_t kReadFault = 30;     // ERROR_READ_FAULT
constexpr int32_t kSeekFault = 25;     // ERROR_SEEK
constexpr int32_t kNegativeSeek = 131; // ERROR_NEGATIVE_SEEK

class DocumentFile {
public:
    // Returns false, with the system's reason, when the file does not open.
    bool Open(const std::string& path, std::string& reason);

    DocumentFile();
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    FilteredStream* Stream() { return &record_; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    static int32_t FILTER_CALL Read(FilteredStream* stream, void* buffer, int32_t count,
                                    int32_t* delivered);
    static int32_t FILTER_CALL Seek(FilteredStream* stream, int32_t* distance,
                                    uint32_t* newPosition, int32_t origin);
    static DocumentFile& Owner(FilteredStream* stream);

    std::unique_ptr<std::FILE, FileCloser> file_;
    FilteredStream record_{};
};

} // namespace siftcat
