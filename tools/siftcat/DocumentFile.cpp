/*
 * Serves a seekable file to a filter through two callbacks. The constructor stores the object's
 * address in the stream record, and Read and Seek get from the record back to the object and its
 * file through Owner. Open must have succeeded before the filter calls back, since neither
 * callback checks for a missing file.
 */
#include "DocumentFile.h"

#include <cerrno>
#include <cstring>

namespace siftcat {

static_assert(sizeof(DocumentFile*) <= sizeof(FilteredStream::HostReserved1));

namespace {

// 64-bit positions, so that files past 2 GiB seek correctly on both platforms.
int SeekFile(std::FILE* file, int64_t offset, int whence) {
#if defined(_WIN32)
    return _fseeki64(file, offset, whence);
#else
    return fseeko(file, static_cast<off_t>(offset), whence);
#endif
}

int64_t TellFile(std::FILE* file) {
#if defined(_WIN32)
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

} // namespace

// The record keeps this object's address, so the object must stay where it is; the deleted copy
// operations also rule out moves.
DocumentFile::DocumentFile() {
    DocumentFile* self = this;
    std::memcpy(record_.HostReserved1, &self, sizeof(self));
    record_.FilterState = nullptr;
    record_.ReadProc = &DocumentFile::Read;
    record_.SeekProc = &DocumentFile::Seek;
}

bool DocumentFile::Open(const std::string& path, std::string& reason) {
    // Cleared first so that an old error is not reported when fopen fails without setting errno.
    errno = 0;
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) {
        reason = errno != 0 ? std::strerror(errno) : "cannot open";
        return false;
    }
    return true;
}

DocumentFile& DocumentFile::Owner(FilteredStream* stream) {
    DocumentFile* owner = nullptr;
    std::memcpy(&owner, stream->HostReserved1, sizeof(owner));
    return *owner;
}

int32_t FILTER_CALL DocumentFile::Read(FilteredStream* stream, void* buffer, int32_t count,
                                       int32_t* delivered) {
    *delivered = 0;
    if (count <= 0) {
        return 0;
    }
    std::FILE* file = Owner(stream).file_.get();
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(count), file);
    // A short count alone is the end of the file and succeeds; only with ferror is it a fault, and
    // then the delivered count stays 0.
    if (got < static_cast<size_t>(count) && std::ferror(file)) {
        return kReadFault;
    }
    *delivered = static_cast<int32_t>(got);
    return 0;
}

int32_t FILTER_CALL DocumentFile::Seek(FilteredStream* stream, int32_t* distance,
                                       uint32_t* newPosition, int32_t origin) {
    std::FILE* file = Owner(stream).file_.get();
    int64_t base = 0;
    if (origin == filter::kSeekFromCurrent) {
        base = TellFile(file);
    } else if (origin != filter::kSeekFromStart) {
        return kSeekFault;
    }
    if (base < 0) {
        return kSeekFault;
    }
    // From position 1000, a distance of -200 gives 800, while -1200 gives -200 and is refused.
    const int64_t target = base + *distance;
    if (target < 0) {
        return kNegativeSeek;
    }
    if (SeekFile(file, target, SEEK_SET) != 0) {
        return kSeekFault;
    }
    if (newPosition != nullptr) {
        *newPosition = static_cast<uint32_t>(target);
    }
    return 0;
}

} // namespace siftcat
