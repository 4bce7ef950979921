// The ten functions the conduit library exports (Slatefeed.def gives their names and ordinals).
// The six conduit functions are cdecl; the four COM functions keep their standard signatures.
// No failure leaves any of them: each turns it into its result code.
#pragma once

#include <cstdint>
#include <windows.h>

#include "component/HostRecords.h"

// Codes of the argument tests.
constexpr int32_t kErrUnknownInfoType = 4208; // GetConduitInfo: type not 0, 1 or 2
constexpr int32_t kErrNullOutput = 4209;      // GetConduitInfo: output address null
constexpr int32_t kErrBadOutputSize = 4211;   // GetConduitInfo types 1, 2: size not 4
constexpr int32_t kErrNullInput = 4212;       // GetConduitInfo type 0, CfgConduit: record null
constexpr int32_t kErrBadRequest = 4213;      // GetConduitInfo type 0: version not 1 or size not 80
constexpr int32_t kErrNullSize = 4215;        // GetConduitInfo: size address null
constexpr int32_t kErrNullCfgSize = 4216;     // CfgConduit: size address null
constexpr int32_t kErrBadCfgSize = 4218;      // CfgConduit: size not 352
constexpr int32_t kErrUnknownCfgType = 4219;  // CfgConduit: type not 0

// What GetConduitInfo answers for information types 1 and 2.
constexpr uint32_t kConduitInfoType1Value = 0x10000000;
constexpr uint32_t kConduitInfoType2Value = 0;

extern "C" {
STDAPI DllRegisterServer();
STDAPI DllUnregisterServer();
STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
STDAPI DllCanUnloadNow();

int32_t __cdecl GetConduitName(char* buffer, uint16_t length);
int32_t __cdecl GetConduitVersion();
int32_t __cdecl GetConduitInfo(int32_t infoType, void* input, void* output, uint32_t* size);
int32_t __cdecl ConfigureConduit(HostSyncPreference* pref);
int32_t __cdecl CfgConduit(int32_t cfgType, TpfgCfgConduitInfo* info, uint32_t* size);
int32_t __cdecl OpenConduit(HostProgressCallback callback, TpfgSyncProperties* props);
}
