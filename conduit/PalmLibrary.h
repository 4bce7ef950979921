// One Palm desktop library: loaded by file name at start-up, its functions looked up by name, and
// released at unload. The conduit links none of them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>
#include <windows.h>

#include "EntryPoint.h"

class TPalmLibrary {
public:
    TPalmLibrary(const char* fileName, std::initializer_list<TEntryPointBase*> entries)
        : fileName_(fileName), entries_(entries) {}
    ~TPalmLibrary() { Release(); }
    TPalmLibrary(const TPalmLibrary&) = delete;
    TPalmLibrary& operator=(const TPalmLibrary&) = delete;

    const char* FileName() const { return fileName_; }
    bool IsBound() const { return handle_ != nullptr; }

    // Loads folder + file name (the bare name when folder is empty) and, when that gives a
    // library, looks up every entry point in the order given. A missing name leaves its entry
    // unbound and is not reported here.
    bool Load(const std::string& folder);

    // Frees the library and unbinds its entry points.
    void Release();

    // Forgets the library without freeing it: at process exit the loader tears everything down.
    void Abandon();

private:
    const char* fileName_;
    std::vector<TEntryPointBase*> entries_;
    HMODULE handle_ = nullptr;
};

// Switches the process's current folder for the lifetime of the object and restores it, also when
// what ran in between failed. An empty folder, or one that cannot be entered, changes nothing.
class TCurrentFolderScope {
public:
    explicit TCurrentFolderScope(const std::string& folder);
    ~TCurrentFolderScope();
    TCurrentFolderScope(const TCurrentFolderScope&) = delete;
    TCurrentFolderScope& operator=(const TCurrentFolderScope&) = delete;

private:
    std::string saved_;
    bool switched_ = false;
};

// The folder of a loaded module, with a trailing backslash.
std::string ModuleFolder(HMODULE module);

// The modal box that tells the user a Palm desktop library could not be loaded.
void ShowUnloadableLibrary(const char* fileName);
