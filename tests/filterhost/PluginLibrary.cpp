/*
 * Loads a plug-in from a path and binds its four exports by name, using the Windows loader or
 * dlopen. A library that does not load and a missing export both end in an exception, so a
 * constructed object has all four pointers set. They point into the library and are valid only
 * until the destructor unloads it.
 */
#include "PluginLibrary.h"

#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace filterhost {

namespace {

void* OpenLibrary(const std::string& path) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
#else
    // RTLD_NOW makes an unresolved function fail here and not in a later call. RTLD_LOCAL keeps
    // the plug-in's exports from resolving references in libraries loaded later.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void* FindSymbol(void* handle, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

template <typename Proc> Proc Bind(void* handle, const char* name, const std::string& path) {
    void* symbol = FindSymbol(handle, name);
    if (symbol == nullptr) {
        throw std::runtime_error(path + " does not export " + name);
    }
    return reinterpret_cast<Proc>(symbol);
}

} // namespace

PluginLibrary::PluginLibrary(const std::string& path) : handle_(OpenLibrary(path)) {
    if (handle_ == nullptr) {
        throw std::runtime_error("cannot load " + path);
    }
    try {
        GetFilterExtensions = Bind<GetFilterExtensionsProc>(handle_, "GetFilterExtensions", path);
        CreateFilteredStream =
            Bind<CreateFilteredStreamProc>(handle_, "CreateFilteredStream", path);
        ReadFilteredStream = Bind<ReadFilteredStreamProc>(handle_, "ReadFilteredStream", path);
        CloseFilteredStream = Bind<CloseFilteredStreamProc>(handle_, "CloseFilteredStream", path);
    } catch (...) {
        this->~PluginLibrary();
        throw;
    }
}

PluginLibrary::~PluginLibrary() {
    if (handle_ == nullptr) {
        return;
    }
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
    handle_ = nullptr;
}

// Copies the list with its NULs, the closing one included: entries "TXT" and "DOC" give 4 + 4 + 1
// = 9 bytes, and an empty list gives one.
std::string PluginLibrary::ExtensionListBytes() const {
    const char* list = GetFilterExtensions();
    std::string bytes;
    // Each entry ends in NUL; the list ends with an empty entry.
    for (;;) {
        std::string entry(list);
        bytes += entry;
        bytes += '\0';
        list += entry.size() + 1;
        if (entry.empty()) {
            return bytes;
        }
    }
}

} // namespace filterhost
