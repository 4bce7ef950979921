/*
 * Builds the two-user desktop on disk and in the simulated world, then drives the conduit's
 * exported functions against it. A test changes the world, calls Apply and BeginScenario, runs an
 * operation such as Sync or Configure, and ends with ExpectNothingLost, which compares with the
 * snapshot BeginScenario took. One loaded conduit is shared between tests through a file-level
 * pointer, and SetUp replaces it when an earlier test loaded its own.
 */
#include "FaultScenario.h"

#include <cstring>
#include <gtest/gtest.h>

#include "FaultTableSummary.h"
#include "MessageBoxWatcher.h"
#include "shell/ConduitExports.h"

namespace {

// The progress callback has no context parameter, so this pointer tells it which fixture's list to
// fill. Sync sets it for the length of one call; outside that, progress text is dropped.
std::vector<std::string>* progressSink = nullptr;

void __cdecl CollectProgress(const char* text) {
    if (progressSink != nullptr) {
        // A std::string cannot be built from a null pointer, so a null text is recorded under a
        // visible marker.
        progressSink->push_back(text != nullptr ? text : "(null)");
    }
}

// Creates one level only and ignores the result: an existing folder does no harm, but parents must
// be made first.
void MakeFolder(const std::string& path) {
    CreateDirectoryA(path.c_str(), nullptr);
}

// The conduit the rows share, and whether a row left it loaded against a world of its own.
std::unique_ptr<ConduitLibrary> sharedConduit;
bool sharedConduitIsOdd = false;

// Unloads the conduit once all tests have run, while the process is still intact, and not during
// the destruction of static objects.
class SharedConduitRelease : public testing::Environment {
public:
    void TearDown() override { sharedConduit.reset(); }
};

// Registration happens during static initialization, before the tests run. GoogleTest takes
// ownership of the object, so it is not deleted here.
testing::Environment* const release = testing::AddGlobalTestEnvironment(new SharedConduitRelease);

} // namespace

// Replaces an existing file. A failed ASSERT leaves only this function: the test is marked failed,
// but the caller carries on.
void WriteBytes(const std::string& path, const std::string& content) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot write " << path;
    DWORD written = 0;
    WriteFile(file, content.data(), DWORD(content.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, content.size()) << path;
}

// The world's users, slots and volumes are filled in before the base SetUp, because that is what
// saves and activates them. Files follow, and the conduit comes last, so its start-up meets the
// finished desktop.
void FaultScenario::SetUp() {
    world.users = {{.name = "John Smith", .id = kSmith, .directory = "SmithJ"},
                   {.name = "Jane Doe", .id = kDoe, .directory = "DoeJ"}};
    world.slots = {
        {.userId = kSmith, .ref = 1, .mediaType = uint32_t(kMmcd), .displayName = "MMC slot"},
        {.userId = kSmith, .ref = 2, .mediaType = uint32_t(kSdig), .displayName = "SD slot"}};
    world.volumes = {{.ref = 1,
                      .mediaType = uint32_t(kSdig),
                      .slotRef = 2,
                      .directories = {"/Palm", "/Palm/Launcher"}}};
    SimulatedDesktopTest::SetUp();

    MakeFolder(DesktopFolder());
    FillUserFolders();
    WriteSettings(kSmith, Settings({"DB1=" + Source("book.pdb"), "DB2=" + Source("notes.pdb"),
                                    "DB3=" + MissingSource("missing.pdb")}));
    WriteSettings(kDoe, Settings({"DB1=" + Source("doe.pdb")}));
    PutOnCard("/Palm/Launcher/book.pdb", "older book.pdb on the card");
    PutOnCard("/Palm/keep.pdb", "the card's own file");

    // The first test finds no conduit and loads one; later tests reuse it. After a test that
    // called ReloadConduit the flag is still true, so the next SetUp loads again. ReloadConduit
    // always raises the flag, so it is lowered here, where the load met the standard world.
    if (!sharedConduit || sharedConduitIsOdd) {
        ReloadConduit();
        sharedConduitIsOdd = false;
    }
    ASSERT_TRUE(Conduit().Loaded());
    // Leaves out whatever the set-up and loading recorded, so a test sees only its own calls.
    world.ClearJournal();
    world.ClearLog();
}

// The shared conduit stays loaded for the next test; only the base class has something to restore.
void FaultScenario::TearDown() {
    SimulatedDesktopTest::TearDown();
}

// Without content, book.pdb holds "book.pdb from the desktop". An empty string counts as given
// content and makes an empty file.
std::string FaultScenario::Source(const std::string& name,
                                  std::optional<std::string> content) const {
    const std::string path = DesktopFolder() + "\\" + name;
    WriteBytes(path, content.value_or(name + " from the desktop"));
    return path;
}

std::string FaultScenario::MissingSource(const std::string& name) const {
    return DesktopFolder() + "\\" + name;
}

std::string FaultScenario::ConduitFolder(uint32_t user) const {
    return world.UserFolder(user) + "\\Slatefeed";
}

std::string FaultScenario::SettingsPath(uint32_t user) const {
    return ConduitFolder(user) + "\\Slatefeed.ini";
}

void FaultScenario::WriteSettings(uint32_t user, const std::string& text) const {
    MakeFolder(ConduitFolder(user));
    WriteBytes(SettingsPath(user), text);
}

// A settings file that cannot be read and an empty one both give an empty string.
std::string FaultScenario::SettingsText(uint32_t user) const {
    return ReadBytes(SettingsPath(user)).value_or("");
}

std::string FaultScenario::Settings(const std::vector<std::string>& queue,
                                    const std::string& directory, int32_t mediaType) {
    std::string text = "[Setup]\r\nDirectory=" + directory +
                       "\r\nMediaType=" + std::to_string(mediaType) +
                       "\r\nConduit_Enabled=1\r\n[InstallToSlot]\r\n";
    for (const std::string& line : queue) {
        text += line + "\r\n";
    }
    return text;
}

std::vector<std::string> FaultScenario::Queue(uint32_t user) const {
    return faulttable::QueueLines(SettingsText(user));
}

// Each folder is made before what lies in it, since MakeFolder does not create parents.
void FaultScenario::FillUserFolders() const {
    for (const palmsim::User& user : world.users) {
        const std::string folder = world.UserFolder(user.id);
        MakeFolder(folder);
        MakeFolder(folder + "\\Slatefeed");
        MakeFolder(folder + "\\Slatefeed\\Backup");
        WriteBytes(folder + "\\Slatefeed\\Backup\\old.pdb", "a backup of " + user.name);
        MakeFolder(folder + "\\OtherConduit");
        WriteBytes(folder + "\\OtherConduit\\data.dat", "another conduit's data of " + user.name);
        WriteBytes(folder + "\\user.dat", "a file of " + user.name + "'s own");
    }
}

void FaultScenario::PutOnCard(const std::string& cardPath, const std::string& content) const {
    WriteBytes(world.HostPath(1, cardPath), content);
}

std::string FaultScenario::OnCard(const std::string& cardPath) const {
    return ReadBytes(world.HostPath(1, cardPath)).value_or("");
}

// Writes the entry straight into the world, without running the DLL's own registration.
void FaultScenario::Registered() const {
    world.WriteRegistrations({{.creator = "Zlfd",
                               .type = 1,
                               .name = ConduitLibrary::DefaultPath(),
                               .title = "Slatefeed",
                               .directory = "Slatefeed",
                               .priority = 2,
                               .info = "Slatefeed Conduit"}});
}

// Changes to the world object, such as its faults, reach the simulated libraries only once saved,
// so call this after the last change and before the operation.
void FaultScenario::Apply() {
    SaveWorld();
    world.ClearJournal();
    world.ClearLog();
}

void FaultScenario::ReloadConduit() {
    // The old load must go first: Windows would only add a reference to a DLL still in the
    // process, and its start-up would not run again.
    sharedConduit.reset();
    // The journal then tells of this load only.
    world.ClearJournal();
    world.ClearLog();
    sharedConduit = std::make_unique<ConduitLibrary>();
    sharedConduitIsOdd = true;
}

ConduitLibrary& FaultScenario::Conduit() {
    return *sharedConduit;
}

int32_t FaultScenario::Sync(uint32_t user) {
    TpfgSyncProperties props;
    std::memset(&props, 0, sizeof props);
    const std::string path = world.UserFolder(user) + "\\";
    // Copies at most one byte less than the field holds, so the zeroed last byte still ends the
    // text. The path has a trailing backslash here, while Configure passes it without one.
    std::memcpy(props.Path, path.data(), std::min(path.size(), sizeof props.Path - 1));
    progress.clear();
    progressSink = &progress;
    const int32_t result = Conduit().OpenConduit()(&CollectProgress, &props);
    progressSink = nullptr;
    return result;
}

FaultScenario::Configured
FaultScenario::Configure(uint32_t user, std::function<void(formdriver::DialogDriver&)> script) {
    if (!script) {
        script = [](formdriver::DialogDriver& dialog) { dialog.Click(SetupControl::bOK); };
    }
    // The dialog opens inside the CfgConduit call below, so the watcher has to be in place
    // beforehand.
    formdriver::DialogWatcher watcher(std::move(script), kSetupDialogCaption);
    TpfgCfgConduitInfo info;
    std::memset(&info, 0, sizeof info);
    info.StructVersion = 1;
    info.StructSize = sizeof info;
    info.UserId = user;
    const std::string path = world.UserFolder(user);
    std::memcpy(info.Path, path.data(), std::min(path.size(), sizeof info.Path - 1));
    // Closing with OK is expected to leave action 3 and scope 1, so starting from 0 and 2 makes a
    // change visible.
    info.NewAction = 0;
    info.ActionScope = 2;
    const TpfgCfgConduitInfo before = info;
    uint32_t size = sizeof info;
    Configured outcome;
    outcome.result = Conduit().CfgConduit()(0, &info, &size);
    watcher.Finish();
    outcome.shown = watcher.Found();
    outcome.action = info.NewAction;
    outcome.scope = info.ActionScope;
    // Compares the whole record byte by byte with the copy taken before the call, so a change to a
    // field the caller does not look at counts too.
    outcome.untouched = std::memcmp(&info, &before, sizeof info) == 0;
    EXPECT_FALSE(watcher.LeftOpen()) << "the script did not close the dialog";
    EXPECT_FALSE(watcher.ScriptFailed());
    return outcome;
}

HRESULT FaultScenario::Register() {
    // Watches for message boxes only during the call; boxes then holds those of the latest
    // Register or Unregister.
    MessageBoxWatcher watcher;
    const HRESULT result = Conduit().Export<decltype(&::DllRegisterServer)>("DllRegisterServer")();
    boxes = watcher.Stop();
    return result;
}

HRESULT FaultScenario::Unregister() {
    MessageBoxWatcher watcher;
    const HRESULT result =
        Conduit().Export<decltype(&::DllUnregisterServer)>("DllUnregisterServer")();
    boxes = watcher.Stop();
    return result;
}

std::vector<std::string> FaultScenario::LogTexts() const {
    std::vector<std::string> texts;
    for (const palmsim::LogLine& line : world.LogLines()) {
        texts.push_back(line.text);
    }
    return texts;
}

std::vector<std::string> FaultScenario::SourcesPut() const {
    std::vector<std::string> sources;
    for (const palmsim::JournalEntry& put : world.Calls("VFSFilePut")) {
        // With at(), a journal entry of fewer than three arguments throws instead of reading past
        // the end.
        sources.push_back(put.args.at(2));
    }
    return sources;
}

std::string FaultScenario::Setting(uint32_t user, const char* key) const {
    std::vector<char> value(8192, '\0');
    // The default text tells an absent key from one whose value is empty.
    GetPrivateProfileStringA("Setup", key, "<missing>", value.data(), DWORD(value.size()),
                             SettingsPath(user).c_str());
    return value.data();
}

// Call it after the test's own set-up, Registered included, since later state is compared with
// this moment. A second call replaces the snapshot.
void FaultScenario::BeginScenario() {
    faulttable::CountScenario();
    check_.emplace(world);
}

void FaultScenario::ExpectNothingLost(const faulttable::Allowance& allowance) {
    ASSERT_TRUE(check_) << "BeginScenario was not called";
    const std::vector<std::string> losses = check_->Losses(allowance);
    // The total is updated before the failures are reported. ADD_FAILURE does not stop the loop,
    // so two losses give two messages.
    faulttable::CountLost(losses.size());
    for (const std::string& loss : losses) {
        ADD_FAILURE() << "lost: " << loss;
    }
}
