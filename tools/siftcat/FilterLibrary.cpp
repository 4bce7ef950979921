/*
 * Opens a shared library, looks up its exports by name and keeps the extension list it reports.
 * Load works in a fixed order: open, bind, then call the bound GetFilterExtensions once. The
 * handle stays in the object until the destructor closes it, so the Create, Read and Close
 * pointers are good only as long as the object lives.
 */
#include "FilterLibrary.h"

#include "FileNames.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace siftcat {

namespace {

void* OpenLibrary(const std::string& path, std::string& reason) {
#if defined(_WIN32)
    void* handle = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (handle == nullptr) {
        reason = "error " + std::to_string(GetLastError());
    }
#else
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        reason = dlerror();
    }
#endif
    return handle;
}

void* FindExport(void* handle, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

template <typename Proc> bool Bind(void* handle, const char* name, Proc& proc) {
    proc = reinterpret_cast<Proc>(FindExport(handle, name));
    return proc != nullptr;
}

// The list is a run of NUL-terminated strings ended by an empty one.
std::vector<std::string> ReadExtensionList(const char* list) {
    std::vector<std::string> extensions;
    while (list != nullptr && *list != '\0') {
        extensions.push_back(UpperCase(list));
        // Steps over the string and its NUL, which relies on the upper-cased copy being as long as
        // the original: "wpd", NUL, "htm", NUL, NUL gives WPD and HTM.
        list += extensions.back().size() + 1;
    }
    return extensions;
}

} // namespace

bool FilterLibrary::Load(const std::string& path, std::string& reason) {
    handle_ = OpenLibrary(NativePath(path), reason);
    if (handle_ == nullptr) {
        return false;
    }
    name_ = BaseName(path);
    GetFilterExtensionsProc extensions = nullptr;
    if (!Bind(handle_, "GetFilterExtensions", extensions) ||
        !Bind(handle_, "CreateFilteredStream", Create) ||
        !Bind(handle_, "ReadFilteredStream", Read) ||
        !Bind(handle_, "CloseFilteredStream", Close)) {
        // The handle is kept on this path too; the destructor closes it.
        reason = "not a filter plug-in (an export is missing)";
        return false;
    }
    extensions_ = ReadExtensionList(extensions());
    return true;
}

FilterLibrary::~FilterLibrary() {
    if (handle_ == nullptr) {
        return;
    }
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

} // namespace siftcat
