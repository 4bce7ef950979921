/*
 * Puts timing wrappers around the simulated desktop's exported functions and around the kernel32
 * file calls its libraries make. LoadAndHookSim loads the libraries, redirects their tables and
 * keeps the original addresses; each wrapper then calls its original, adds the elapsed ticks to
 * one shared tally and passes the result on. The time of an exported function includes the file
 * calls made inside it, so the two halves of the tally overlap and must not be added together.
 * ResetSimTally starts a new count, and CurrentSimTally shows the one in progress.
 */
#include "SimHooks.h"

#include <palmsim/abi.h>

#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "ImageTables.h"

namespace condbench {
namespace {

namespace desktop = palmsim::desktop;

// Shared by all the wrappers; its two arrays are indexed by SimFunction and SimFile.
SimTally tally;

// The original exports, filled in by HookExport. They are null until then, so no wrapper may be
// called before LoadAndHookSim has redirected its function.
desktop::VFSVolumeEnumerateFn realVolumeEnumerate = nullptr;
desktop::VFSVolumeInfoFn realVolumeInfo = nullptr;
desktop::VFSDirCreateFn realDirCreate = nullptr;
desktop::VFSFileDeleteFn realFileDelete = nullptr;
desktop::VFSFilePutFn realFilePut = nullptr;
desktop::LogAddEntryFn realLogAddEntry = nullptr;
desktop::SyncYieldCyclesFn realSyncYieldCycles = nullptr;

// The export wrappers share this shape. Their signature and calling convention must match the
// original exactly, because callers reach them through the export table, where no compiler checks
// the types.
int32_t __cdecl VolumeEnumerate(uint16_t* count, uint16_t* refs) {
    const int64_t started = Ticks();
    const int32_t result = realVolumeEnumerate(count, refs);
    tally.functions[kVFSVolumeEnumerate].Add(started);
    return result;
}

int32_t __cdecl VolumeInfo(uint16_t volume, void* info) {
    const int64_t started = Ticks();
    const int32_t result = realVolumeInfo(volume, info);
    tally.functions[kVFSVolumeInfo].Add(started);
    return result;
}

int32_t __cdecl DirCreate(uint16_t volume, const char* path) {
    const int64_t started = Ticks();
    const int32_t result = realDirCreate(volume, path);
    tally.functions[kVFSDirCreate].Add(started);
    return result;
}

int32_t __cdecl FileDelete(uint16_t volume, const char* path) {
    const int64_t started = Ticks();
    const int32_t result = realFileDelete(volume, path);
    tally.functions[kVFSFileDelete].Add(started);
    return result;
}

int32_t __cdecl FilePut(uint16_t volume, const char* target, const char* source) {
    const int64_t started = Ticks();
    const int32_t result = realFilePut(volume, target, source);
    tally.functions[kVFSFilePut].Add(started);
    return result;
}

// This and SyncYieldCycles are __stdcall, unlike the card functions: the callee clears the
// arguments, so the wrong convention would upset the caller's stack in a 32-bit process.
int32_t __stdcall LogAddEntry(const char* text, int32_t activity, int32_t flag) {
    const int64_t started = Ticks();
    const int32_t result = realLogAddEntry(text, activity, flag);
    tally.functions[kLogAddEntry].Add(started);
    return result;
}

int32_t __stdcall SyncYieldCycles(uint16_t milliseconds) {
    const int64_t started = Ticks();
    const int32_t result = realSyncYieldCycles(milliseconds);
    tally.functions[kSyncYieldCycles].Add(started);
    return result;
}

// The simulation's file calls, each charged to the file it works on.
using CreateFileFn = HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                     HANDLE);
using ReadFileFn = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
using WriteFileFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
using CloseHandleFn = BOOL(WINAPI*)(HANDLE);
using OnePathFn = BOOL(WINAPI*)(LPCSTR);
using CreateDirectoryFn = BOOL(WINAPI*)(LPCSTR, LPSECURITY_ATTRIBUTES);
using CopyFileFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, BOOL);
using MoveFileExFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, DWORD);
using GetAttributesFn = DWORD(WINAPI*)(LPCSTR);

// The kernel32 originals, one set for all the libraries. A pointer stays null when no library
// imports its function, but then no import leads to its wrapper either.
CreateFileFn realCreateFile = nullptr;
ReadFileFn realReadFile = nullptr;
WriteFileFn realWriteFile = nullptr;
CloseHandleFn realCloseHandle = nullptr;
OnePathFn realDeleteFile = nullptr;
OnePathFn realRemoveDirectory = nullptr;
CreateDirectoryFn realCreateDirectory = nullptr;
CopyFileFn realCopyFile = nullptr;
MoveFileExFn realMoveFileEx = nullptr;
GetAttributesFn realGetAttributes = nullptr;

// Which file each open handle belongs to. Reads, writes and closes get only a handle, so
// CreateFileHook notes the kind here and CloseHandleHook removes it.
std::unordered_map<HANDLE, SimFile> openFiles;

// Tells the file by the last part of its path, without regard to case: "C:\w\Journal.TXT" is
// kJournalFile. A null path and every other name, folders included, give kOtherFiles.
SimFile FileOf(LPCSTR path) {
    if (path == nullptr)
        return kOtherFiles;
    const char* name = path;
    // A colon ends a part too, so that "C:world.ini" is recognised.
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    if (_stricmp(name, "world.ini") == 0)
        return kWorldFile;
    if (_stricmp(name, "journal.txt") == 0)
        return kJournalFile;
    if (_stricmp(name, "hotsync.log") == 0)
        return kLogFile;
    return kOtherFiles;
}

// A handle that did not come through CreateFileHook is not in the map and counts as another file.
SimFile FileOf(HANDLE handle) {
    const auto found = openFiles.find(handle);
    return found == openFiles.end() ? kOtherFiles : found->second;
}

// Failed opens are timed as well, charged to the file they asked for, but leave no entry in
// openFiles.
HANDLE WINAPI CreateFileHook(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE model) {
    const int64_t started = Ticks();
    const HANDLE result = realCreateFile(name, access, share, security, disposition, flags, model);
    const SimFile file = FileOf(name);
    // Assigning overwrites an older entry under the same value. Windows gives handle values out
    // again, and a stale entry would charge the new file's calls to the wrong file.
    if (result != INVALID_HANDLE_VALUE)
        openFiles[result] = file;
    tally.files[file].Add(started);
    return result;
}

BOOL WINAPI ReadFileHook(HANDLE handle, LPVOID buffer, DWORD size, LPDWORD got,
                         LPOVERLAPPED overlapped) {
    const int64_t started = Ticks();
    const BOOL result = realReadFile(handle, buffer, size, got, overlapped);
    tally.files[FileOf(handle)].Add(started);
    return result;
}

BOOL WINAPI WriteFileHook(HANDLE handle, LPCVOID buffer, DWORD size, LPDWORD written,
                          LPOVERLAPPED overlapped) {
    const int64_t started = Ticks();
    const BOOL result = realWriteFile(handle, buffer, size, written, overlapped);
    tally.files[FileOf(handle)].Add(started);
    return result;
}

// The kind is looked up and the entry erased before the real close, because the handle value can
// be given out again as soon as it is closed. The libraries' handles to things other than files
// pass through here too and count as other files.
BOOL WINAPI CloseHandleHook(HANDLE handle) {
    const int64_t started = Ticks();
    const SimFile file = FileOf(handle);
    openFiles.erase(handle);
    const BOOL result = realCloseHandle(handle);
    tally.files[file].Add(started);
    return result;
}

// The wrappers that take a path need no entry in openFiles: the name itself tells which file to
// charge. Failed calls count like successful ones.
BOOL WINAPI DeleteFileHook(LPCSTR path) {
    const int64_t started = Ticks();
    const BOOL result = realDeleteFile(path);
    tally.files[FileOf(path)].Add(started);
    return result;
}

BOOL WINAPI RemoveDirectoryHook(LPCSTR path) {
    const int64_t started = Ticks();
    const BOOL result = realRemoveDirectory(path);
    tally.files[FileOf(path)].Add(started);
    return result;
}

BOOL WINAPI CreateDirectoryHook(LPCSTR path, LPSECURITY_ATTRIBUTES security) {
    const int64_t started = Ticks();
    const BOOL result = realCreateDirectory(path, security);
    tally.files[FileOf(path)].Add(started);
    return result;
}

// Charged to the target, the file being written; the time for reading the source is in the same
// figure.
BOOL WINAPI CopyFileHook(LPCSTR from, LPCSTR to, BOOL failIfExists) {
    const int64_t started = Ticks();
    const BOOL result = realCopyFile(from, to, failIfExists);
    tally.files[FileOf(to)].Add(started);
    return result;
}

// Charged to the new name, so a temporary file moved onto world.ini counts as world.ini.
BOOL WINAPI MoveFileExHook(LPCSTR from, LPCSTR to, DWORD flags) {
    const int64_t started = Ticks();
    const BOOL result = realMoveFileEx(from, to, flags);
    tally.files[FileOf(to)].Add(started);
    return result;
}

// A lookup of a name that is not there is counted and timed like any other.
DWORD WINAPI GetAttributesHook(LPCSTR path) {
    const int64_t started = Ticks();
    const DWORD result = realGetAttributes(path);
    tally.files[FileOf(path)].Add(started);
    return result;
}

// LoadAndHookSim picks modules by their position here: index 1 for the VFS functions, 2 for
// LogAddEntry and 3 for SyncYieldCycles. Reordering the list means changing those indexes too.
constexpr const char* kSimLibraries[] = {"userdata.dll", "VFSAPI.dll",  "hslog20.dll", "sync20.dll",
                                         "instaide.dll", "CONDMGR.DLL", "hsapi.dll"};

// Redirects one export and keeps the original for its wrapper. Fn is deduced from both the wrapper
// and the pointer, so a wrapper whose type differs from the declared one does not compile. A
// missing export is an error, because the tables would otherwise show zero calls for it.
template <typename Fn> void HookExport(HMODULE module, const char* name, Fn replacement, Fn& real) {
    void* original = RedirectExport(module, name, reinterpret_cast<void*>(replacement));
    if (original == nullptr)
        throw std::runtime_error(std::string("the simulated desktop exports no ") + name);
    real = reinterpret_cast<Fn>(original);
}

// Every simulated library has its own import table, all bound to the same kernel32 functions,
// so the first one found is the real function for all of them.
template <typename Fn> void HookImport(HMODULE module, const char* name, Fn replacement, Fn& real) {
    // Null means that this library does not import the function by name, which is no error, unlike
    // a missing export.
    void* original =
        RedirectImport(module, "kernel32.dll", name, reinterpret_cast<void*>(replacement));
    if (original != nullptr && real == nullptr)
        real = reinterpret_cast<Fn>(original);
}

} // namespace

// The names follow the order of SimFunction. The assertion catches a changed number of them but
// not a changed order, and the argument must be below kSimFunctionCount.
const char* SimFunctionName(int function) {
    static constexpr const char* kNames[] = {"VFSVolumeEnumerate", "VFSVolumeInfo", "VFSDirCreate",
                                             "VFSFileDelete",      "VFSFilePut",    "LogAddEntry",
                                             "SyncYieldCycles"};
    static_assert(std::size(kNames) == kSimFunctionCount);
    return kNames[function];
}

// Indexed by SimFile, under the same rules as SimFunctionName.
const char* SimFileName(int file) {
    static constexpr const char* kNames[] = {"world.ini", "journal.txt", "hotsync.log",
                                             "card and desktop files"};
    static_assert(std::size(kNames) == kSimFileCount);
    return kNames[file];
}

// Leaves the files array out: the file work done inside these functions is already part of their
// ticks.
int64_t SimTally::FunctionTicks() const {
    int64_t sum = 0;
    for (const CallTally& function : functions)
        sum += function.ticks;
    return sum;
}

// Answers the live tally, not a snapshot; a caller that wants to keep the figures past the next
// reset must copy them.
const SimTally& CurrentSimTally() {
    return tally;
}

// openFiles is left alone, so that a handle still open from before the reset keeps its file.
void ResetSimTally() {
    tally = {};
}

// Loads every library first, then redirects the exports, then the file imports. The exports must
// be changed before the conduit asks for them, since an address it already holds would bypass the
// wrapper. The modules are not freed, so the stored addresses stay good. Call this once: a second
// call would find the wrappers in the export table and store them as their own originals, and they
// would then call themselves without end.
void LoadAndHookSim(const std::string& simFolder) {
    HMODULE modules[std::size(kSimLibraries)] = {};
    for (size_t i = 0; i < std::size(kSimLibraries); ++i) {
        const std::string path = simFolder + "\\" + kSimLibraries[i];
        // With this flag Windows looks for the library's own dependencies in the library's folder
        // instead of the program's.
        modules[i] = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (modules[i] == nullptr)
            throw std::runtime_error("cannot load " + path);
    }
    const HMODULE vfsapi = modules[1];
    HookExport(vfsapi, "VFSVolumeEnumerate", &VolumeEnumerate, realVolumeEnumerate);
    HookExport(vfsapi, "VFSVolumeInfo", &VolumeInfo, realVolumeInfo);
    HookExport(vfsapi, "VFSDirCreate", &DirCreate, realDirCreate);
    HookExport(vfsapi, "VFSFileDelete", &FileDelete, realFileDelete);
    HookExport(vfsapi, "VFSFilePut", &FilePut, realFilePut);
    HookExport(modules[2], "LogAddEntry", &LogAddEntry, realLogAddEntry);
    HookExport(modules[3], "SyncYieldCycles", &SyncYieldCycles, realSyncYieldCycles);
    for (const HMODULE module : modules) {
        HookImport(module, "CreateFileA", &CreateFileHook, realCreateFile);
        HookImport(module, "ReadFile", &ReadFileHook, realReadFile);
        HookImport(module, "WriteFile", &WriteFileHook, realWriteFile);
        HookImport(module, "CloseHandle", &CloseHandleHook, realCloseHandle);
        HookImport(module, "DeleteFileA", &DeleteFileHook, realDeleteFile);
        HookImport(module, "RemoveDirectoryA", &RemoveDirectoryHook, realRemoveDirectory);
        HookImport(module, "CreateDirectoryA", &CreateDirectoryHook, realCreateDirectory);
        HookImport(module, "CopyFileA", &CopyFileHook, realCopyFile);
        HookImport(module, "MoveFileExA", &MoveFileExHook, realMoveFileEx);
        HookImport(module, "GetFileAttributesA", &GetAttributesHook, realGetAttributes);
    }
}

} // namespace condbench
