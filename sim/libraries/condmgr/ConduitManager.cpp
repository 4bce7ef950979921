// CONDMGR.DLL: Conduit Manager's registrations, kept in the world's conduits.ini.
#include "HostFiles.h"
#include "LibraryEntry.h"
#include "RegistrationsFile.h"
#include "SimulatedCall.h"
#include "TextOutput.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

using namespace palmsim;

namespace {

// Keeps conduit entries in conduits.ini and answers the Conduit Manager calls from them. Each
// exported function hands its arguments to a SimulatedCall, then gives Run a body that checks
// them, reads the file into a RegistrationStore, works on the entries and, if it changed them,
// writes the whole file back. No entry is held in memory between calls, so a file replaced from
// outside counts from the next call on. An entry must be installed before its other values can be
// set. CmGetCorePath alone uses the world description and not the store.
constexpr LibraryCodes kCodes{cm::kWorldInvalid, cm::kStoreFailed};

// The registrations file, read at the start of a call and written back when changed.
class RegistrationStore {
public:
    // When ReadWholeFile hands back no text the store starts empty, as if nothing had been
    // registered.
    explicit RegistrationStore(const WorldContext& world) : path_(world.Path(kRegistrationsFile)) {
        if (std::optional<std::string> text = ReadWholeFile(path_)) {
            entries_ = ParseRegistrations(*text);
        }
    }

    // Compares creator IDs exactly, case included, and gives the first match or null. The pointer
    // refers into entries_, so adding or erasing entries can invalidate it.
    Registration* Find(std::string_view creator) {
        const auto found =
            std::find_if(entries_.begin(), entries_.end(),
                         [&](const Registration& e) { return e.creator == creator; });
        return found == entries_.end() ? nullptr : &*found;
    }

    // Changes made through this reference exist only in memory until Save() is called.
    std::vector<Registration>& Entries() { return entries_; }

    // Answers 0, or the store failure code when the file could not be written.
    int32_t Save() const {
        // Formatting and writing both sit inside the try, so an exception from either becomes a
        // result code and does not leave the function.
        try {
            WriteWholeFile(path_, FormatRegistrations(entries_));
            return 0;
        } catch (...) {
            return cm::kStoreFailed;
        }
    }

private:
    std::string path_;
    std::vector<Registration> entries_;
};

// 0 when the creator ID is usable, else the code to answer.
int32_t CheckCreator(const char* creator) {
    // The null test has to come first, because strlen below reads through the pointer.
    if (creator == nullptr) {
        return cm::kBadArgument;
    }
    // Counts bytes up to the terminator: "abcd" gives 0, "abc" and "abcde" give kBadCreator.
    return std::strlen(creator) == 4 ? 0 : cm::kBadCreator;
}

// The body shared by the functions that set one text value of an entry.
int32_t SetText(const char* function, const char* creator, const char* value,
                std::optional<std::string> Registration::*field) {
    SimulatedCall call(function, kCodes);
    call.Text(creator).Text(value);
    return call.Run([&](const WorldContext& world) {
        // Any non-zero code is a failure and ends the call before the store is read.
        if (const int32_t bad = CheckCreator(creator)) {
            return bad;
        }
        if (value == nullptr) {
            return cm::kBadArgument;
        }
        RegistrationStore store(world);
        Registration* entry = store.Find(creator);
        // Setting a value never creates an entry; CmInstallCreator has to come first.
        if (entry == nullptr) {
            return cm::kNoEntry;
        }
        // The member pointer picks which optional is set. An empty value still sets it, to an
        // empty text, which differs from a value that was never set.
        entry->*field = value;
        return store.Save();
    });
}

} // namespace

extern "C" {

// Adds an entry holding only the creator ID and type; the setters fill in the rest afterwards.
int32_t __stdcall CmInstallCreator(const char* creator, int32_t type) {
    SimulatedCall call("CmInstallCreator", kCodes);
    call.Text(creator).Number(type);
    return call.Run([&](const WorldContext& world) {
        if (const int32_t bad = CheckCreator(creator)) {
            return bad;
        }
        RegistrationStore store(world);
        // A second install for the same ID is refused and leaves the existing entry, its type
        // included, as it was. To replace an entry, remove it first.
        if (store.Find(creator) != nullptr) {
            return cm::kEntryExists;
        }
        Registration entry;
        entry.creator = creator;
        entry.type = type;
        store.Entries().push_back(std::move(entry));
        return store.Save();
    });
}

int32_t __stdcall CmSetCreatorName(const char* creator, const char* value) {
    return SetText("CmSetCreatorName", creator, value, &Registration::name);
}

int32_t __stdcall CmSetCreatorTitle(const char* creator, const char* value) {
    return SetText("CmSetCreatorTitle", creator, value, &Registration::title);
}

int32_t __stdcall CmSetCreatorDirectory(const char* creator, const char* value) {
    return SetText("CmSetCreatorDirectory", creator, value, &Registration::directory);
}

int32_t __stdcall CmSetCreatorInfo(const char* creator, const char* value) {
    return SetText("CmSetCreatorInfo", creator, value, &Registration::info);
}

int32_t __stdcall CmSetCreatorFile(const char* creator, const char* value) {
    return SetText("CmSetCreatorFile", creator, value, &Registration::file);
}

int32_t __stdcall CmSetCreatorRemote(const char* creator, const char* value) {
    return SetText("CmSetCreatorRemote", creator, value, &Registration::remote);
}

// Follows the same steps as SetText, but the value is a number, so there is no null value to
// reject.
int32_t __stdcall CmSetCreatorPriority(const char* creator, int32_t priority) {
    SimulatedCall call("CmSetCreatorPriority", kCodes);
    call.Text(creator).Number(priority);
    return call.Run([&](const WorldContext& world) {
        if (const int32_t bad = CheckCreator(creator)) {
            return bad;
        }
        RegistrationStore store(world);
        Registration* entry = store.Find(creator);
        if (entry == nullptr) {
            return cm::kNoEntry;
        }
        entry->priority = priority;
        return store.Save();
    });
}

int32_t __stdcall CmGetCorePath(char* buffer, int32_t* size) {
    SimulatedCall call("CmGetCorePath", kCodes);
    // The size is read here before the body has checked the pointer, hence the fallback to 0 for
    // null.
    call.Out(buffer).InOut(size, size ? *size : 0);
    return call.Run([&](const WorldContext& world) {
        // The order matters: *size is read only once size is known not to be null. The room must
        // be at least 1.
        if (buffer == nullptr || size == nullptr || *size < 1) {
            return cm::kBadArgument;
        }
        // An answer that is set but empty still wins over the core folder, and the caller then
        // gets an empty text and size 0.
        const std::string core = world.description.corePathAnswer.value_or(world.CoreFolder());
        // This return comes before *size is assigned, so the caller is not told how much room
        // would have been enough.
        if (!WriteText(core, buffer, *size)) {
            return cm::kBufferTooSmall;
        }
        *size = int32_t(core.size());
        // Outputs are recorded only on success. The size is the length of the text without a
        // terminator, so "Palm" gives 4.
        call.OutputText("text", core);
        call.OutputNumber("size", *size);
        return 0;
    });
}

// The creator ID is checked before the buffer, so a three-character ID with a null buffer answers
// kBadCreator, not kBadArgument.
int32_t __stdcall CmGetCreatorDirectory(const char* creator, char* buffer, int32_t* size) {
    SimulatedCall call("CmGetCreatorDirectory", kCodes);
    call.Text(creator).Out(buffer).InOut(size, size ? *size : 0);
    return call.Run([&](const WorldContext& world) {
        if (const int32_t bad = CheckCreator(creator)) {
            return bad;
        }
        if (buffer == nullptr || size == nullptr || *size < 1) {
            return cm::kBadArgument;
        }
        RegistrationStore store(world);
        const Registration* entry = store.Find(creator);
        if (entry == nullptr) {
            return cm::kNoEntry;
        }
        // Tells an entry whose directory was never set (-1011) from a missing entry (-1003).
        if (!entry->directory) {
            return cm::kNoValue;
        }
        if (!WriteText(*entry->directory, buffer, *size)) {
            return cm::kBufferTooSmall;
        }
        *size = int32_t(entry->directory->size());
        call.OutputText("text", *entry->directory);
        call.OutputNumber("size", *size);
        return 0;
    });
}

// Answers the number of entries removed, so a positive result is a success here and a negative one
// a failure.
int32_t __stdcall CmRemoveConduitByCreatorID(const char* creator) {
    SimulatedCall call("CmRemoveConduitByCreatorID", kCodes);
    call.Text(creator);
    return call.Run([&](const WorldContext& world) {
        if (const int32_t bad = CheckCreator(creator)) {
            return bad;
        }
        RegistrationStore store(world);
        std::vector<Registration>& entries = store.Entries();
        // Removes every entry with this ID, whereas Find stops at the first. A file holding the ID
        // twice gives 2.
        const auto removed =
            std::erase_if(entries, [&](const Registration& e) { return e.creator == creator; });
        // Nothing to remove is not an error: the answer is 0, and the file is not rewritten.
        if (removed == 0) {
            return int32_t(0);
        }
        // A failed write takes precedence over the count, since the entries are then gone only
        // from memory.
        const int32_t saved = store.Save();
        return saved != 0 ? saved : int32_t(removed);
    });
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return SimDllMain(instance, reason, "CONDMGR.DLL");
}

} // extern "C"

// Compares each function with the pointer type that callers bind it to, so a changed parameter or
// result type stops the build.
static_assert(std::is_same_v<decltype(&CmInstallCreator), desktop::CmInstallCreatorFn>);
static_assert(std::is_same_v<decltype(&CmSetCreatorName), desktop::CmSetCreatorTextFn>);
static_assert(std::is_same_v<decltype(&CmSetCreatorPriority), desktop::CmSetCreatorPriorityFn>);
static_assert(std::is_same_v<decltype(&CmGetCorePath), desktop::CmGetCorePathFn>);
static_assert(std::is_same_v<decltype(&CmGetCreatorDirectory), desktop::CmGetCreatorDirectoryFn>);
static_assert(
    std::is_same_v<decltype(&CmRemoveConduitByCreatorID), desktop::CmRemoveConduitByCreatorIDFn>);
