// Slatefeed.dll loaded as HotSync Manager loads a conduit: LoadLibrary on its path, then its ten
// exports looked up by name, each with the calling convention it is exported with.
#pragma once

#include "HostRecords.h"

#include <cstdint>
#include <string>
#include <windows.h>

namespace hotsync {

// The host's progress display, handed to OpenConduit.
using ProgressCallback = void(__cdecl*)(const char* text);

using DllRegisterServerFn = HRESULT(__stdcall*)();
using DllUnregisterServerFn = HRESULT(__stdcall*)();
using DllGetClassObjectFn = HRESULT(__stdcall*)(REFCLSID classId, REFIID interfaceId,
                                                void** object);
using DllCanUnloadNowFn = HRESULT(__stdcall*)();
using GetConduitNameFn = int32_t(__cdecl*)(char* buffer, uint16_t length);
using GetConduitVersionFn = uint32_t(__cdecl*)();
using GetConduitInfoFn = int32_t(__cdecl*)(int32_t infoType, void* input, void* output,
                                           uint32_t* size);
using ConfigureConduitFn = int32_t(__cdecl*)(HostSyncPreference* preference);
using CfgConduitFn = int32_t(__cdecl*)(int32_t cfgType, TpfgCfgConduitInfo* info, uint32_t* size);
using OpenConduitFn = int32_t(__cdecl*)(ProgressCallback progress, TpfgSyncProperties* props);

class ConduitLibrary {
public:
    // Loads the library and binds every export. Throws HostError(ExitStatus::Library) when it does
    // not load (not a DLL, or its start-up refused) or when an export is missing.
    explicit ConduitLibrary(const std::string& path);
    ~ConduitLibrary();
    ConduitLibrary(const ConduitLibrary&) = delete;
    ConduitLibrary& operator=(const ConduitLibrary&) = delete;

    const std::string& Path() const { return path_; }

    DllRegisterServerFn DllRegisterServer = nullptr;
    DllUnregisterServerFn DllUnregisterServer = nullptr;
    DllGetClassObjectFn DllGetClassObject = nullptr;
    DllCanUnloadNowFn DllCanUnloadNow = nullptr;
    GetConduitNameFn GetConduitName = nullptr;
    GetConduitVersionFn GetConduitVersion = nullptr;
    GetConduitInfoFn GetConduitInfo = nullptr;
    ConfigureConduitFn ConfigureConduit = nullptr;
    CfgConduitFn CfgConduit = nullptr;
    OpenConduitFn OpenConduit = nullptr;

private:
    template <typename Fn> void Bind(Fn& function, const char* name);

    std::string path_;
    HMODULE module_ = nullptr;
};

} // namespace hotsync
