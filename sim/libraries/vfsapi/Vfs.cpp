// VFSAPI.dll: the card volumes of the world, each played by a host folder.
#include "CardPath.h"
#include "HostFiles.h"
#include "LibraryEntry.h"
#include "SimulatedCall.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

using namespace palmsim;

namespace {

constexpr LibraryCodes kCodes{vfs::kWorldInvalid, vfs::kHostFailure};
// The status a parent process sees after the crash switch fired. FaultInjectionTest expects
// exactly this number, so the two must change together.
constexpr uint32_t kExitCodeKilled = 99;

// The array parameter takes a literal of exactly four characters plus its zero, so a code of
// another length does not compile. The return type fixes the value as the 32-bit number the record
// fields take.
constexpr uint32_t FourCCValue(const char (&code)[5]) {
    return FourCC(code);
}

// A card path resolved on a volume: the host path that plays it and the folder above it.
struct CardTarget {
    std::string path;
    std::string parent;
};

// 0 and the target, or the code to answer. The card root itself is no target.
int32_t ResolveCardPath(const WorldContext& world, uint16_t volumeRef, const char* cardPath,
                        CardTarget& target) {
    const Volume* volume = world.FindVolume(volumeRef);
    if (volume == nullptr) {
        return vfs::kBadVolume;
    }
    std::optional<std::vector<std::string>> components = CardPathComponents(cardPath);
    // No value means a malformed path, an empty list means the card root, and both answer
    // kBadPath. The second check also guarantees pop_back below an element to remove.
    if (!components || components->empty()) {
        return vfs::kBadPath;
    }
    const std::string folder = world.VolumeFolder(*volume);
    // The full path has to be built before pop_back shortens the list. For /Palm/Launcher/book.pdb
    // the first call gets three components and the second gets two, which makes the parent the
    // host folder of /Palm/Launcher.
    target.path = HostPathOf(folder, *components);
    components->pop_back();
    target.parent = HostPathOf(folder, *components);
    return 0;
}

// A file and a directory cannot share a name in one folder, so either kind counts as taken.
bool Exists(const std::string& path) {
    return IsFile(path) || IsDirectory(path);
}

} // namespace

extern "C" {

int32_t __cdecl VFSVolumeEnumerate(uint16_t* count, uint16_t* volumeRefs) {
    SimulatedCall call("VFSVolumeEnumerate", kCodes);
    // The arguments are recorded before Run checks them, so a null count must not be read here and
    // is entered as 0.
    call.InOut(count, count ? *count : 0).Out(volumeRefs);
    return call.Run([&](const WorldContext& world) {
        if (count == nullptr) {
            return vfs::kBadArgument;
        }
        const std::vector<Volume>& volumes = world.description.volumes;
        int32_t result = 0;
        std::vector<int64_t> written;
        // A null list asks only for the number of volumes and succeeds whatever count held on
        // entry.
        if (volumeRefs == nullptr) {
            *count = uint16_t(volumes.size());
        } else {
            // On entry count is the room in elements. With two volumes and room for one, one
            // reference is written, count comes back as 1 and the answer is kBufferTooSmall.
            const size_t fits = std::min<size_t>(*count, volumes.size());
            for (size_t i = 0; i < fits; ++i) {
                volumeRefs[i] = volumes[i].ref;
                written.push_back(volumes[i].ref);
            }
            *count = uint16_t(fits);
            result = fits < volumes.size() ? vfs::kBufferTooSmall : 0;
        }
        // The injected count replaces the number only after the references are written. With a
        // room of 1 and an override of 5, one element is stored and the caller reads 5. The
        // journal then shows the false count beside the references really written.
        if (std::optional<uint32_t> lie = call.CountOverride()) {
            *count = uint16_t(*lie);
        }
        call.OutputNumber("count", *count);
        if (volumeRefs != nullptr) {
            call.OutputList("refs", written);
        }
        return result;
    });
}

int32_t __cdecl VFSVolumeInfo(uint16_t volumeRef, void* info) {
    SimulatedCall call("VFSVolumeInfo", kCodes);
    call.Number(volumeRef).Out(info);
    return call.Run([&](const WorldContext& world) {
        if (info == nullptr) {
            return vfs::kBadArgument;
        }
        const Volume* volume = world.FindVolume(volumeRef);
        if (volume == nullptr) {
            return vfs::kBadVolume;
        }
        // Value initialisation makes the fields not set below zero. The function gets no size from
        // its caller, so info must have room for the whole record; memcpy asks no alignment of it.
        desktop::VolumeInfo record{};
        record.fsType = FourCCValue("vfat");
        record.mountClass = FourCCValue("slot");
        record.slotRefNum = volume->slotRef;
        record.mediaType = volume->mediaType;
        std::memcpy(info, &record, sizeof record);
        call.OutputNumber("mediaType", record.mediaType);
        return 0;
    });
}

int32_t __cdecl VFSDirCreate(uint16_t volumeRef, const char* cardPath) {
    SimulatedCall call("VFSDirCreate", kCodes);
    call.Number(volumeRef).Text(cardPath);
    return call.Run([&](const WorldContext& world) {
        if (cardPath == nullptr) {
            return vfs::kBadArgument;
        }
        CardTarget target;
        if (const int32_t bad = ResolveCardPath(world, volumeRef, cardPath, target)) {
            return bad;
        }
        // The name is tested before the parent, so creating an existing directory answers kExists.
        // Just one level is made: /Palm/A/B needs /Palm/A to be there already.
        if (Exists(target.path)) {
            return vfs::kExists;
        }
        if (!IsDirectory(target.parent)) {
            return vfs::kDirectoryMissing;
        }
        return CreateDirectoryA(target.path.c_str(), nullptr) ? 0 : vfs::kHostFailure;
    });
}

int32_t __cdecl VFSFileDelete(uint16_t volumeRef, const char* cardPath) {
    SimulatedCall call("VFSFileDelete", kCodes);
    call.Number(volumeRef).Text(cardPath);
    return call.Run([&](const WorldContext& world) {
        if (cardPath == nullptr) {
            return vfs::kBadArgument;
        }
        CardTarget target;
        if (const int32_t bad = ResolveCardPath(world, volumeRef, cardPath, target)) {
            return bad;
        }
        if (IsDirectory(target.path)) {
            // RemoveDirectoryA refuses a directory with entries, which is what keeps its contents
            // from being deleted along with it. GetLastError has to be read before another API
            // call can replace the code.
            if (RemoveDirectoryA(target.path.c_str())) {
                return 0;
            }
            return GetLastError() == ERROR_DIR_NOT_EMPTY ? vfs::kNotEmpty : vfs::kHostFailure;
        }
        if (!IsFile(target.path)) {
            return vfs::kNotFound;
        }
        return DeleteFileA(target.path.c_str()) ? 0 : vfs::kHostFailure;
    });
}

int32_t __cdecl VFSFilePut(uint16_t volumeRef, const char* cardPath, const char* desktopPath) {
    SimulatedCall call("VFSFilePut", kCodes);
    call.Number(volumeRef).Text(cardPath).Text(desktopPath);
    // The answer is held back instead of returned at once, because the crash switch must be tested
    // after Run has finished. Within the lambda the first failing check decides: arguments, volume
    // and path, source, parent, then existing target.
    const int32_t result = call.Run([&](const WorldContext& world) {
        if (cardPath == nullptr || desktopPath == nullptr) {
            return vfs::kBadArgument;
        }
        CardTarget target;
        if (const int32_t bad = ResolveCardPath(world, volumeRef, cardPath, target)) {
            return bad;
        }
        if (!IsFile(desktopPath)) {
            return vfs::kSourceMissing;
        }
        if (!IsDirectory(target.parent)) {
            return vfs::kDirectoryMissing;
        }
        if (Exists(target.path)) {
            return vfs::kExists;
        }
        // TRUE makes the copy fail if the target exists, so a file that appears after the check
        // above is not overwritten; that case answers kHostFailure.
        return CopyFileA(desktopPath, target.path.c_str(), TRUE) ? 0 : vfs::kHostFailure;
    });
    // The crash switch: the copy and its journal line are complete, nothing else runs.
    const WorldContext* world = call.World();
    // Zero turns the switch off. Only the call number is compared and not the result, so a put
    // that failed ends the process as well.
    if (world && world->description.killAfterFilePut != 0 &&
        call.CallNumber() == world->description.killAfterFilePut) {
        // TerminateProcess runs no destructors and no detach call of DllMain, so unlike a normal
        // exit it leaves no Unload line in the journal.
        TerminateProcess(GetCurrentProcess(), kExitCodeKilled);
    }
    return result;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return SimDllMain(instance, reason, "VFSAPI.dll");
}

} // extern "C"

// Callers reach these functions through GetProcAddress and a cast, where a wrong signature would
// go unnoticed. These checks turn a difference from palmsim/abi.h into a build error.
static_assert(std::is_same_v<decltype(&VFSVolumeEnumerate), desktop::VFSVolumeEnumerateFn>);
static_assert(std::is_same_v<decltype(&VFSVolumeInfo), desktop::VFSVolumeInfoFn>);
static_assert(std::is_same_v<decltype(&VFSDirCreate), desktop::VFSDirCreateFn>);
static_assert(std::is_same_v<decltype(&VFSFileDelete), desktop::VFSFileDeleteFn>);
static_assert(std::is_same_v<decltype(&VFSFilePut), desktop::VFSFilePutFn>);
