// One filter plug-in loaded from its file, with its four exports bound by name.
#pragma once

#include "FilteredStream.h"

#include <string>
#include <vector>

namespace siftcat {

class FilterLibrary {
public:
    // Returns false, with a reason, when the file does not load or lacks an export.
    bool Load(const std::string& path, std::string& reason);
    ~FilterLibrary();
    FilterLibrary() = default;
    FilterLibrary(const FilterLibrary&) = delete;
    FilterLibrary& operator=(const FilterLibrary&) = delete;

    // The plug-in's file name without its folder, for messages.
    const std::string& Name() const { return name_; }
    // The upper-case extensions the plug-in serves, read once at load.
    const std::vector<std::string>& Extensions() const { return extensions_; }

    CreateFilteredStreamProc Create = nullptr;
    ReadFilteredStreamProc Read = nullptr;
    CloseFilteredStreamProc Close = nullptr;

private:
    void* handle_ = nullptr;
    std::string name_;
    std::vector<std::string> extensions_;
};

} // namespace siftcat
