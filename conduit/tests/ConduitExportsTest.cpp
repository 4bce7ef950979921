// The export table of the real Slatefeed.dll, loaded beside the simulated Palm desktop the way
// HotSync Manager loads it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <windows.h>

#include "ConduitLibrary.h"
#include "FormDriver.h"
#include "SimulatedDesktop.h"
#include "dialog/SetupControlIds.h"

namespace {

// A valid configuration call shows the settings dialog; these tests close it with the close box,
// which cancels.
formdriver::DialogWatcher CancelTheSettingsDialog() {
    // The dialog is modal, so the exported call would not return until something closes it. On a
    // cancel the settings handler returns before it writes settings or touches the host's record.
    return formdriver::DialogWatcher(
        [](formdriver::DialogDriver& dialog) { dialog.PressCloseBox(); }, kSetupDialogCaption);
}

// Loads the real library for each test, once the simulated desktop stands, because its entry point
// binds the Palm libraries during the load. A start-up that fails makes the load fail, and a
// message box shown on the way would be listed in Boxes.
class ConduitExports : public SimulatedDesktopTest {
protected:
    void SetUp() override {
        SimulatedDesktopTest::SetUp();
        library = std::make_unique<ConduitLibrary>();
        ASSERT_TRUE(library->Loaded());
        ASSERT_TRUE(library->Boxes().empty());
    }
    void TearDown() override {
        // Unloading runs the library's shut-down, which releases the Palm libraries, so it has to
        // come before the simulated desktop is taken down.
        library.reset();
        SimulatedDesktopTest::TearDown();
    }

    // A module handle is the address of the mapped image, so the headers can be read straight from
    // memory: the DOS header gives the offset of the NT headers, which hold the directories. The
    // 32-bit layout is assumed; in a 64-bit image the directories lie at another offset.
    const IMAGE_DATA_DIRECTORY& Directory(int entry) const {
        const auto* base = reinterpret_cast<const BYTE*>(library->Module());
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
        return nt->OptionalHeader.DataDirectory[entry];
    }
    // Adding the base is enough because the loader has mapped the sections at their virtual
    // addresses; in the file on disk the offsets would differ.
    template <typename T> const T* At(DWORD rva) const {
        return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(library->Module()) + rva);
    }

    std::unique_ptr<ConduitLibrary> library;
};

TEST_F(ConduitExports, TenFunctionsByNameAndOrdinal) {
    // Listed in ordinal order, which the loop below relies on: entry 0 is ordinal 1 and
    // OpenConduit is ordinal 10. A new export needs its place here as well as a change of the
    // counts.
    const char* const names[] = {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject",
                                 "DllCanUnloadNow",   "GetConduitName",      "GetConduitVersion",
                                 "GetConduitInfo",    "ConfigureConduit",    "CfgConduit",
                                 "OpenConduit"};
    const auto& exports = Directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    const auto* table = At<IMAGE_EXPORT_DIRECTORY>(exports.VirtualAddress);
    EXPECT_EQ(table->NumberOfNames, 10u);
    EXPECT_EQ(table->NumberOfFunctions, 10u);
    EXPECT_EQ(table->Base, 1u);
    // The image keeps its export names sorted alphabetically and not by ordinal, so they are
    // compared as a set.
    std::set<std::string> exported;
    const auto* nameRvas = At<DWORD>(table->AddressOfNames);
    for (DWORD i = 0; i < table->NumberOfNames; ++i) {
        exported.insert(At<char>(nameRvas[i]));
    }
    EXPECT_EQ(exported, std::set<std::string>(std::begin(names), std::end(names)));

    for (WORD ordinal = 1; ordinal <= 10; ++ordinal) {
        SCOPED_TRACE(names[ordinal - 1]);
        const FARPROC byName = GetProcAddress(library->Module(), names[ordinal - 1]);
        // Tested apart from the comparison, since two failed lookups would both be null and
        // compare equal.
        EXPECT_NE(byName, nullptr);
        EXPECT_EQ(byName, GetProcAddress(library->Module(), MAKEINTRESOURCEA(ordinal)));
    }
}

// An imported library that is missing makes Windows refuse the load before the entry point runs,
// so the Palm libraries must be bound at run time instead. Each import therefore has to exist in
// the system directory and be none of the Palm names, compared without regard to case. The absent
// delay-load directory rules out that second way of linking them.
TEST_F(ConduitExports, ImportsNoPalmLibraryOnlyWindowsOwn) {
    const auto& imports = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    ASSERT_NE(imports.VirtualAddress, 0u);
    char system[MAX_PATH + 1] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    int count = 0;
    // The import table has no count; a descriptor whose Name is 0 ends it.
    for (const auto* entry = At<IMAGE_IMPORT_DESCRIPTOR>(imports.VirtualAddress); entry->Name != 0;
         ++entry, ++count) {
        const std::string name = At<char>(entry->Name);
        SCOPED_TRACE(name);
        EXPECT_NE(GetFileAttributesA((std::string(system) + "\\" + name).c_str()),
                  INVALID_FILE_ATTRIBUTES);
        for (const char* palm : {"userdata.dll", "VFSAPI.dll", "hslog20.dll", "sync20.dll",
                                 "instaide.dll", "CONDMGR.DLL", "hsapi.dll"}) {
            EXPECT_NE(_stricmp(name.c_str(), palm), 0);
        }
    }
    EXPECT_GT(count, 0);
    EXPECT_EQ(Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).VirtualAddress, 0u);
}

TEST_F(ConduitExports, VersionResource) {
    const std::string path = ConduitLibrary::DefaultPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // VerQueryValueA hands out pointers into the data buffer, so the buffer must outlive both
    // fixed and description.
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // Each half packs two 16-bit parts, high word first: 0x00000003 is 0 and 3, 0x00010000 is 1
    // and 0, together 0.3.1.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00000003u); // 0.3
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00010000u); // .1.0
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00000003u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00010000u);
    char* description = nullptr;
    // The language and code page are part of this path, so changing them in the resource makes the
    // lookup fail.
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904E4\\FileDescription",
                               reinterpret_cast<void**>(&description), &length));
    EXPECT_STREQ(description, "Slatefeed Conduit");
}

TEST_F(ConduitExports, NameVersionAndFixedAnswers) {
    EXPECT_EQ(library->GetConduitVersion()(), 3);

    struct Case {
        uint16_t length;
        const char* written; // null: nothing written
    };
    // The length counts the terminator: 5 leaves room for "Slat", 9 still loses the last letter,
    // and 10 is the first to hold the whole name. Length 0 writes nothing, not even a terminator,
    // and still answers 0.
    for (const Case c : {Case{0, nullptr}, Case{1, ""}, Case{5, "Slat"}, Case{9, "Slatefee"},
                         Case{10, "Slatefeed"}, Case{64, "Slatefeed"}}) {
        SCOPED_TRACE(c.length);
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(library->GetConduitName()(buffer, c.length), 0);
        if (c.written == nullptr) {
            EXPECT_EQ(buffer[0], '#');
        } else {
            EXPECT_STREQ(buffer, c.written);
            // The byte after the terminator keeps its filler, so the rest of the buffer is not
            // padded.
            EXPECT_EQ(buffer[std::strlen(c.written) + 1], '#');
        }
    }

    // A recognisable value that is not null, so the check below shows that the refusal leaves the
    // caller's pointer alone.
    void* object = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(library->DllGetClassObject()(GUID_NULL, GUID_NULL, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(library->DllCanUnloadNow()(), 0);
}

// Type 0 asks for the name and needs a request; types 1 and 2 answer a 32-bit value and take none.
// Rows with two faults fix the order of the tests: with both output and size null the answer is
// 4209, the output's code, and not 4215.
TEST_F(ConduitExports, GetConduitInfoTestsAndAnswers) {
    const ConduitNameRequest good{1, 80};
    const ConduitNameRequest oldVersion{2, 80};
    const ConduitNameRequest shortSize{1, 79};
    struct Case {
        const char* what;
        int32_t type;
        const ConduitNameRequest* input;
        bool output;
        bool sizeGiven;
        uint32_t size;
        int32_t expected;
        const char* written; // the name written, or null when nothing may be written
    };
    const Case cases[] = {
        {"name", 0, &good, true, true, 64, 0, "Slatefeed"},
        {"name cut to the size", 0, &good, true, true, 4, 0, "Sla"},
        {"null output and size", 0, &good, false, false, 0, 4209, nullptr},
        {"null output", 1, &good, false, true, 4, 4209, nullptr},
        {"null size", 0, &good, true, false, 0, 4215, nullptr},
        {"name without request", 0, nullptr, true, true, 64, 4212, nullptr},
        {"request size 79", 0, &shortSize, true, true, 64, 4213, nullptr},
        {"request version 2", 0, &oldVersion, true, true, 64, 4213, nullptr},
        {"type 1 size 8", 1, nullptr, true, true, 8, 4211, nullptr},
        {"type 2 size 0", 2, nullptr, true, true, 0, 4211, nullptr},
        {"type 5", 5, &good, true, true, 4, 4208, nullptr},
        {"type -1", -1, &good, true, true, 4, 4208, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char output[80];
        std::memset(output, '#', sizeof output);
        uint32_t size = c.size;
        EXPECT_EQ(library->GetConduitInfo()(c.type, const_cast<ConduitNameRequest*>(c.input),
                                            c.output ? output : nullptr,
                                            c.sizeGiven ? &size : nullptr),
                  c.expected);
        // The size is input only: it is not updated even when the name was cut to fit.
        EXPECT_EQ(size, c.size);
        if (c.written != nullptr) {
            EXPECT_STREQ(output, c.written);
        } else {
            EXPECT_EQ(output[0], '#');
        }
    }

    for (const auto& [type, value] : {std::pair{1, 0x10000000u}, std::pair{2, 0u}}) {
        // The filler is not zero, so reading 0 for type 2 proves that the value was written.
        uint32_t output = 0xDEADBEEF;
        uint32_t size = 4;
        EXPECT_EQ(library->GetConduitInfo()(type, nullptr, &output, &size), 0);
        EXPECT_EQ(output, value);
    }
}

// The early rows carry later faults too, which fixes the order: record, size pointer, size, type.
// The first row has all its arguments wrong and answers 4212 for the record; type 1 gets its own
// 4219 only once the size is exactly 352.
TEST_F(ConduitExports, CfgConduitTestsItsArgumentsInOrder) {
    TpfgCfgConduitInfo info;
    // The filler leaves the path without a terminator, which the settings handler bears because it
    // measures the path within the field's width. It also gives the comparison after each call a
    // pattern that any write would disturb.
    std::memset(&info, 0x5A, sizeof info);
    const TpfgCfgConduitInfo before = info;
    // Needed for the valid row alone, the one that gets past the argument tests and opens the
    // dialog.
    auto cancel = CancelTheSettingsDialog();
    struct Case {
        const char* what;
        int32_t type;
        bool info;
        bool sizeGiven;
        uint32_t size;
        int32_t expected;
    };
    const Case cases[] = {
        {"null record before all", 1, false, false, 0, 4212},
        {"null size", 1, true, false, 0, 4216},
        {"size 351 before type", 1, true, true, 351, 4218},
        {"size 353", 0, true, true, 353, 4218},
        {"type 1", 1, true, true, 352, 4219},
        {"valid", 0, true, true, 352, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t size = c.size;
        EXPECT_EQ(
            library->CfgConduit()(c.type, c.info ? &info : nullptr, c.sizeGiven ? &size : nullptr),
            c.expected);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
    }
}

// A cancelled dialog answers nothing: the preference keeps its scope and gets action 0.
TEST_F(ConduitExports, ConfigureConduitCopiesBackOnlyOnSuccess) {
    auto cancel = CancelTheSettingsDialog();
    HostSyncPreference pref;
    std::memset(&pref, 0, sizeof pref);
    std::strcpy(pref.Path, "C:\\Palm\\SmithJ");
    pref.ActionScope = 2;
    pref.SyncAction = 3;
    // A cancel is a normal return of the handler, so the answer is copied back: the scope it was
    // given, 2, and the NewAction that started at 0 in place of the 3.
    EXPECT_EQ(library->ConfigureConduit()(&pref), 0);
    EXPECT_EQ(pref.ActionScope, 2);
    EXPECT_EQ(pref.SyncAction, 0);
    EXPECT_STREQ(pref.Path, "C:\\Palm\\SmithJ");
    EXPECT_EQ(library->ConfigureConduit()(nullptr), -1);
}

// The path yields the conduit folder "C:\Palm\SmithJ\Slatefeed\". When no settings file is there,
// the run logs a warning and returns normally, so 0 means that the handler ended without an
// exception, not that anything was installed.
TEST_F(ConduitExports, OpenConduitRunsWithOrWithoutCallback) {
    TpfgSyncProperties props;
    std::memset(&props, 0, sizeof props);
    std::strcpy(props.Path, "C:\\Palm\\SmithJ\\");
    EXPECT_EQ(library->OpenConduit()(nullptr, &props), 0);
    EXPECT_EQ(library->OpenConduit()([](const char*) {}, &props), 0);
    EXPECT_EQ(library->OpenConduit()(nullptr, nullptr), -1);
}

} // namespace
