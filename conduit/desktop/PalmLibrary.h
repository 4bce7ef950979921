// One Palm desktop library: loaded by file name at start-up, its functions looked up by name, and
// released at unload. The conduit links none of them.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

// A function of a Palm desktop library, looked up by name once the library is loaded. Calling one
// that is not bound (library missing, or the name not exported) is an error of the operation that
// makes the call, not a crash.
class EntryPointBase {
public:
    explicit EntryPointBase(const char* name) : name_(name) {}
    EntryPointBase(const EntryPointBase&) = delete;
    EntryPointBase& operator=(const EntryPointBase&) = delete;

    void Bind(HMODULE library) {
        address_ = reinterpret_cast<void*>(GetProcAddress(library, name_));
    }
    void Reset() { address_ = nullptr; }
    bool IsBound() const { return address_ != nullptr; }
    const char* Name() const { return name_; }

protected:
    void* Require() const; // the address, or ConduitError when not bound

private:
    const char* name_;
    void* address_ = nullptr;
};

template <typename Fn> class EntryPoint : public EntryPointBase {
public:
    using EntryPointBase::EntryPointBase;

    template <typename... Args> decltype(auto) operator()(Args&&... args) const {
        return reinterpret_cast<Fn>(Require())(std::forward<Args>(args)...);
    }
};

// One library and the entry points looked up in it.
class PalmLibrary {
public:
    PalmLibrary(const char* fileName, std::initializer_list<EntryPointBase*> entries)
        : fileName_(fileName), entries_(entries) {}
    ~PalmLibrary() { Release(); }
    PalmLibrary(const PalmLibrary&) = delete;
    PalmLibrary& operator=(const PalmLibrary&) = delete;

    const char* FileName() const { return fileName_; }
    bool IsBound() const { return handle_ != nullptr; }

    // Loads folder + file name (the bare name when folder is empty) and, when that gives a
    // library, looks up every entry point in the order given. A missing name leaves its entry
    // unbound and is not reported here.
    bool Load(const std::string& folder);

    // Frees the library and unbinds its entry points.
    void Release();

    // At unload, Release. At process exit the library is only forgotten, its entry points
    // unbound: the loader tears everything down, and freeing it then could run its code after
    // what it depends on is gone.
    void Unload(bool processExiting);

private:
    const char* fileName_;
    std::vector<EntryPointBase*> entries_;
    HMODULE handle_ = nullptr;
};

// Switches the process's current folder for the lifetime of the object and restores it, also when
// what ran in between failed. An empty folder, or one that cannot be entered, changes nothing.
class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::string& folder);
    ~CurrentFolderScope();
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    std::string saved_;
    bool switched_ = false;
};

// The folder of a loaded module, with a trailing backslash.
std::string ModuleFolder(HMODULE module);

// The modal box that tells the user a Palm desktop library could not be loaded.
void ShowUnloadableLibrary(const char* fileName);
