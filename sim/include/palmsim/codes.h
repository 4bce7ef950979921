// Result codes of the simulated Palm desktop libraries, besides 0 for success. Each library family
// has its own range so that a code in a test failure tells where it came from.
#pragma once

#include <cstdint>

namespace palmsim {

// CONDMGR.DLL, negative like Palm's Conduit Manager.
namespace cm {
constexpr int32_t kBadArgument = -1001;    // a null pointer or a room below 1
constexpr int32_t kStoreFailed = -1002;    // conduits.ini could not be read or written
constexpr int32_t kNoEntry = -1003;        // no entry for this creator ID
constexpr int32_t kEntryExists = -1005;    // an entry for this creator ID already exists
constexpr int32_t kWorldInvalid = -1006;   // world.ini does not parse
constexpr int32_t kBufferTooSmall = -1010; // the text does not fit the room given
constexpr int32_t kNoValue = -1011;        // the entry has no such value
constexpr int32_t kBadCreator = -1012;     // the creator ID is not four characters
} // namespace cm

// userdata.dll.
namespace um {
constexpr int32_t kBadArgument = -501;    // a null pointer or a room below 1
constexpr int32_t kNoUser = -502;         // no user with this ID
constexpr int32_t kBadIndex = -503;       // user index out of range
constexpr int32_t kNoSlot = -504;         // the user has no slot with this reference
constexpr int32_t kWorldInvalid = -506;   // world.ini does not parse
constexpr int32_t kBufferTooSmall = -510; // the answer does not fit the room given
} // namespace um

// VFSAPI.dll: the numbers that Palm OS's VFS Manager (error class 0x2A00) gives for the same
// faults, so that a HotSync log of the simulated desktop reads as a real one. A null pointer
// answers the system's parameter error, an invalid world the VFS Manager's "bad data".
namespace vfs {
constexpr int32_t kBadArgument = 0x0502;      // sysErrParamErr: a null pointer
constexpr int32_t kBufferTooSmall = 0x2A01;   // vfsErrBufferOverflow: more volumes than room
constexpr int32_t kSourceMissing = 0x2A08;    // vfsErrFileNotFound: no such desktop file
constexpr int32_t kNotFound = 0x2A08;         // vfsErrFileNotFound: nothing at this card path
constexpr int32_t kHostFailure = 0x2A05;      // vfsErrFilePermissionDenied: the host refused
constexpr int32_t kExists = 0x2A06;           // vfsErrFileAlreadyExists
constexpr int32_t kBadVolume = 0x2A09;        // vfsErrVolumeBadRef: no volume with this reference
constexpr int32_t kWorldInvalid = 0x2A0C;     // vfsErrBadData: world.ini does not parse
constexpr int32_t kNotEmpty = 0x2A0D;         // vfsErrDirNotEmpty: a directory to delete
constexpr int32_t kBadPath = 0x2A0E;          // vfsErrBadName: not absolute, "\", ":" or ".."
constexpr int32_t kDirectoryMissing = 0x2A13; // vfsErrDirectoryNotFound
} // namespace vfs

// hslog20.dll, sync20.dll and hsapi.dll.
namespace hs {
constexpr int32_t kBadArgument = -1;  // a null text
constexpr int32_t kLogFailed = -2;    // hotsync.log could not be written
constexpr int32_t kWorldInvalid = -6; // world.ini does not parse
} // namespace hs

} // namespace palmsim
