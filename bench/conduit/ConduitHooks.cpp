#include "ConduitHooks.h"

#include "ImageTables.h"

namespace condbench {
namespace {

ConduitTally tally;

using GetStringFn = DWORD(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPSTR, DWORD, LPCSTR);
using GetIntFn = UINT(WINAPI*)(LPCSTR, LPCSTR, INT, LPCSTR);
using GetSectionFn = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD, LPCSTR);
using GetSectionNamesFn = DWORD(WINAPI*)(LPSTR, DWORD, LPCSTR);
using StructFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPVOID, UINT, LPCSTR);
using WriteStringFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);
using WriteSectionFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPCSTR);
using CreateFileFn = HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                     HANDLE);
using GetAttributesFn = DWORD(WINAPI*)(LPCSTR);

GetStringFn realGetString = nullptr;
GetIntFn realGetInt = nullptr;
GetSectionFn realGetSection = nullptr;
GetSectionNamesFn realGetSectionNames = nullptr;
StructFn realGetStruct = nullptr;
WriteStringFn realWriteString = nullptr;
WriteSectionFn realWriteSection = nullptr;
StructFn realWriteStruct = nullptr;
CreateFileFn realCreateFile = nullptr;
GetAttributesFn realGetAttributes = nullptr;

DWORD WINAPI GetString(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR out, DWORD size,
                       LPCSTR file) {
    const int64_t started = Ticks();
    const DWORD result = realGetString(section, key, fallback, out, size, file);
    tally.reads.Add(started);
    return result;
}

UINT WINAPI GetInt(LPCSTR section, LPCSTR key, INT fallback, LPCSTR file) {
    const int64_t started = Ticks();
    const UINT result = realGetInt(section, key, fallback, file);
    tally.reads.Add(started);
    return result;
}

DWORD WINAPI GetSection(LPCSTR section, LPSTR out, DWORD size, LPCSTR file) {
    const int64_t started = Ticks();
    const DWORD result = realGetSection(section, out, size, file);
    tally.reads.Add(started);
    return result;
}

DWORD WINAPI GetSectionNames(LPSTR out, DWORD size, LPCSTR file) {
    const int64_t started = Ticks();
    const DWORD result = realGetSectionNames(out, size, file);
    tally.reads.Add(started);
    return result;
}

BOOL WINAPI GetStruct(LPCSTR section, LPCSTR key, LPVOID out, UINT size, LPCSTR file) {
    const int64_t started = Ticks();
    const BOOL result = realGetStruct(section, key, out, size, file);
    tally.reads.Add(started);
    return result;
}

BOOL WINAPI WriteString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    const int64_t started = Ticks();
    const BOOL result = realWriteString(section, key, value, file);
    if (section == nullptr)
        tally.flushes.Add(started);
    else if (key == nullptr || value == nullptr)
        tally.deletes.Add(started);
    else
        tally.writes.Add(started);
    return result;
}

BOOL WINAPI WriteSection(LPCSTR section, LPCSTR values, LPCSTR file) {
    const int64_t started = Ticks();
    const BOOL result = realWriteSection(section, values, file);
    tally.writes.Add(started);
    return result;
}

BOOL WINAPI WriteStruct(LPCSTR section, LPCSTR key, LPVOID data, UINT size, LPCSTR file) {
    const int64_t started = Ticks();
    const BOOL result = realWriteStruct(section, key, data, size, file);
    tally.writes.Add(started);
    return result;
}

HANDLE WINAPI CreateFileHook(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE model) {
    const int64_t started = Ticks();
    const HANDLE result = realCreateFile(name, access, share, security, disposition, flags, model);
    tally.fileOpens.Add(started);
    return result;
}

DWORD WINAPI GetAttributes(LPCSTR name) {
    const int64_t started = Ticks();
    const DWORD result = realGetAttributes(name);
    tally.fileTests.Add(started);
    return result;
}

template <typename Fn>
void Hook(HMODULE module, const char* name, Fn replacement, Fn& real,
          std::vector<std::string>& hooked) {
    void* original =
        RedirectImport(module, "kernel32.dll", name, reinterpret_cast<void*>(replacement));
    if (original == nullptr)
        return;
    real = reinterpret_cast<Fn>(original);
    hooked.emplace_back(name);
}

} // namespace

const ConduitTally& CurrentConduitTally() {
    return tally;
}

void ResetConduitTally() {
    tally = {};
}

std::vector<std::string> HookConduit(HMODULE conduit) {
    std::vector<std::string> hooked;
    Hook(conduit, "GetPrivateProfileStringA", &GetString, realGetString, hooked);
    Hook(conduit, "GetPrivateProfileIntA", &GetInt, realGetInt, hooked);
    Hook(conduit, "GetPrivateProfileSectionA", &GetSection, realGetSection, hooked);
    Hook(conduit, "GetPrivateProfileSectionNamesA", &GetSectionNames, realGetSectionNames, hooked);
    Hook(conduit, "GetPrivateProfileStructA", &GetStruct, realGetStruct, hooked);
    Hook(conduit, "WritePrivateProfileStringA", &WriteString, realWriteString, hooked);
    Hook(conduit, "WritePrivateProfileSectionA", &WriteSection, realWriteSection, hooked);
    Hook(conduit, "WritePrivateProfileStructA", &WriteStruct, realWriteStruct, hooked);
    Hook(conduit, "CreateFileA", &CreateFileHook, realCreateFile, hooked);
    Hook(conduit, "GetFileAttributesA", &GetAttributes, realGetAttributes, hooked);
    return hooked;
}

} // namespace condbench
