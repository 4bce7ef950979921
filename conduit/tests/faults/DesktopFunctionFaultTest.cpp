// Every Palm desktop function the conduit calls, failing in turn with each code its library can
// answer: the operation that calls it (a HotSync, a configuration with OK, registration or
// unregistration) ends as the contract says, and nothing is lost. CmSetCreatorFile and
// CmSetCreatorRemote are left out: with this conduit's empty creator and remote files they are
// never called.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FaultScenario.h"

namespace {

using Lines = std::vector<std::string>;

const std::vector<int32_t> kVfsCodes = {1282,  10753, 10757, 10758, 10760,
                                        10761, 10764, 10765, 10766, 10771};
const std::vector<int32_t> kUserdataCodes = {-501, -502, -503, -504, -506, -510};
const std::vector<int32_t> kConduitManagerCodes = {-1001, -1002, -1003, -1005,
                                                   -1006, -1010, -1011, -1012};
const std::vector<int32_t> kHotSyncCodes = {-1, -2, -6};

// "%code" in a text stands for the forced code.
std::string WithCode(std::string text, int32_t code) {
    const size_t at = text.find("%code");
    return at == std::string::npos ? text : text.replace(at, 5, std::to_string(code));
}

template <typename Row>
std::vector<Row> EachCode(const std::vector<std::pair<Row, const std::vector<int32_t>*>>& rows) {
    std::vector<Row> all;
    for (const auto& [row, codes] : rows) {
        for (const int32_t code : *codes) {
            all.push_back(row);
            all.back().code = code;
        }
    }
    return all;
}

// Failure messages name a row by its function and code.
template <typename Row>
requires requires(Row row) {
    row.function;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.function << " answering " << row.code;
    if constexpr (requires { row.count; }) {
        if (row.count) {
            *out << ", reporting the count " << *row.count;
        }
    }
}

template <typename Row> palmsim::Fault FaultOf(const Row& row) {
    if constexpr (requires { row.count; }) {
        if (row.count) {
            return {.function = row.function, .count = row.count};
        }
    }
    return {.function = row.function, .code = row.code};
}

template <typename Row> std::string RowName(const testing::TestParamInfo<Row>& info) {
    if constexpr (requires { info.param.count; }) {
        if (info.param.count) {
            return std::string(info.param.function) + "_Count" + std::to_string(*info.param.count);
        }
    }
    const int32_t code = info.param.code;
    return std::string(info.param.function) + "_" + (code < 0 ? "minus" : "") +
           std::to_string(code < 0 ? -int64_t(code) : code);
}

// A HotSync of John Smith's queue: book.pdb (an older copy on the card), notes.pdb, missing.pdb.
struct RunRow {
    const char* function;
    Lines log;  // the run's log lines
    Lines left; // the queue keys that stay
    int32_t code = 0;
    std::optional<uint32_t> count{}; // instead of a code: the call works but reports this count
};

const Lines kInstalled = {"book.pdb installed to /Palm/Launcher",
                          "notes.pdb installed to /Palm/Launcher",
                          "Error installing missing.pdb: 10760"};
const char* const kNoVolume = "Slatefeed found no VFS volume. Did you configure the Conduit?";

class RunWithFailingFunction : public FaultScenario, public testing::WithParamInterface<RunRow> {};

TEST_P(RunWithFailingFunction, EndsAsTheContractSaysAndLosesNothing) {
    const RunRow& row = GetParam();
    world.faults = {FaultOf(row)};
    Apply();
    BeginScenario();

    EXPECT_EQ(Sync(), 0);
    Lines log;
    for (const std::string& line : row.log) {
        log.push_back(WithCode(line, row.code));
    }
    EXPECT_EQ(LogTexts(), log);
    Lines left;
    for (const std::string& entry : Queue()) {
        left.push_back(entry.substr(0, entry.find('=')));
    }
    EXPECT_EQ(left, row.left);
    ExpectNothingLost();
}

INSTANTIATE_TEST_SUITE_P(
    EachCode, RunWithFailingFunction,
    testing::ValuesIn(EachCode<RunRow>({
        {{"VFSVolumeEnumerate", {kNoVolume}, {"DB1", "DB2", "DB3"}}, &kVfsCodes},
        {{"VFSVolumeInfo", {kNoVolume}, {"DB1", "DB2", "DB3"}}, &kVfsCodes},
        // The card directory exists already.
        {{"VFSDirCreate", kInstalled, {"DB3"}}, &kVfsCodes},
        // The older copy stays, so the put finds the target taken; it is tried again next time.
        {{"VFSFileDelete",
          {"Error installing book.pdb: 10758", kInstalled[1], kInstalled[2]},
          {"DB1", "DB3"}},
         &kVfsCodes},
        // The card's older copy of book.pdb has made way and waits for the next run's copy.
        {{"VFSFilePut",
          {"Error installing book.pdb: %code", "Error installing notes.pdb: %code",
           "Error installing missing.pdb: %code"},
          {"DB1", "DB2", "DB3"}},
         &kVfsCodes},
        // Nothing is logged, the files are installed all the same.
        {{"LogAddEntry", {}, {"DB3"}}, &kHotSyncCodes},
        {{"SyncYieldCycles", kInstalled, {"DB3"}}, &kHotSyncCodes},
    })),
    RowName<RunRow>);

// Counts beyond the room given are not trusted: the list keeps the length first reported, and
// only the elements filled in are used.
INSTANTIATE_TEST_SUITE_P(
    WrongCount, RunWithFailingFunction,
    testing::Values(RunRow{"VFSVolumeEnumerate", {kNoVolume}, {"DB1", "DB2", "DB3"}, 0, 0},
                    RunRow{"VFSVolumeEnumerate", kInstalled, {"DB3"}, 0, 5}),
    RowName<RunRow>);

// A configuration of John Smith (an MMC slot and an SD slot; the saved media type "sdig") closed
// with OK.
struct ConfigureRow {
    const char* function;
    Lines cards; // what the card list shows
    int selection;
    int32_t code = 0;
    std::optional<uint32_t> count{};
};

class ConfigureWithFailingFunction : public FaultScenario,
                                     public testing::WithParamInterface<ConfigureRow> {};

TEST_P(ConfigureWithFailingFunction, EndsAsTheContractSaysAndLosesNothing) {
    const ConfigureRow& row = GetParam();
    world.faults = {FaultOf(row)};
    Apply();
    BeginScenario();

    const Configured outcome = Configure(kSmith, [&](formdriver::DialogDriver& dialog) {
        const auto card = dialog.View(SetupControl::cbCard);
        EXPECT_EQ(card.items, row.cards);
        EXPECT_EQ(card.selection, row.selection);
        dialog.Click(SetupControl::bOK);
    });
    EXPECT_TRUE(outcome.shown);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.action, 3);
    EXPECT_EQ(outcome.scope, 1);
    // A slot list that lost its media types keeps the saved one.
    EXPECT_EQ(Setting(kSmith, "MediaType"), std::to_string(kSdig));
    EXPECT_EQ(Setting(kSmith, "Directory"), "/Palm/Launcher");
    ExpectNothingLost({.setupRewritten = {kSmith}});
}

INSTANTIATE_TEST_SUITE_P(EachCode, ConfigureWithFailingFunction,
                         testing::ValuesIn(EachCode<ConfigureRow>({
                             {{"UmSlotGetExpMgrVersion", {}, -1}, &kUserdataCodes},
                             {{"UmSlotGetSlotCount", {}, -1}, &kUserdataCodes},
                             // The references stay 0, which name no slot: no media type, no name.
                             {{"UmSlotGetInfo", {"", ""}, -1}, &kUserdataCodes},
                             {{"UmSlotGetMediaType", {"MMC slot", "SD slot"}, -1}, &kUserdataCodes},
                             {{"UmSlotGetDisplayName", {"", ""}, 1}, &kUserdataCodes},
                         })),
                         RowName<ConfigureRow>);

INSTANTIATE_TEST_SUITE_P(
    WrongCount, ConfigureWithFailingFunction,
    testing::Values(
        ConfigureRow{"UmSlotGetSlotCount", {"MMC slot", "SD slot", "", "", ""}, 1, 0, 5},
        ConfigureRow{"UmSlotGetSlotCount", {}, -1, 0, 0},
        ConfigureRow{"UmSlotGetInfo", {"MMC slot", "SD slot"}, 1, 0, 5},
        // Only the first reference is filled in: the second slot stays empty and no slot
        // matches, so OK keeps the saved media type.
        ConfigureRow{"UmSlotGetInfo", {"MMC slot", ""}, -1, 0, 1}),
    RowName<ConfigureRow>);

const Lines kRegistrationCalls = {"CmInstallCreator",     "CmSetCreatorName",
                                  "CmSetCreatorTitle",    "CmSetCreatorDirectory",
                                  "CmSetCreatorPriority", "CmSetCreatorInfo"};

struct RegisterRow {
    const char* function;
    int32_t code = 0;
};

class RegisterWithFailingFunction : public FaultScenario,
                                    public testing::WithParamInterface<RegisterRow> {};

TEST_P(RegisterWithFailingFunction, EndsAsTheContractSaysAndLosesNothing) {
    const RegisterRow& row = GetParam();
    world.faults = {FaultOf(row)};
    Apply();
    BeginScenario();

    const HRESULT result = Register();
    const auto failing =
        std::find(kRegistrationCalls.begin(), kRegistrationCalls.end(), std::string(row.function));
    if (failing == kRegistrationCalls.end()) {
        // HsRefreshConduitInfo: its failure is ignored.
        EXPECT_EQ(result, S_OK);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(world.FindRegistration("Zlfd"));
    } else {
        EXPECT_EQ(result, row.code);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.starts_with("Error " + std::to_string(row.code) + " :"))
            << boxes[0].text;
        EXPECT_EQ(world.CallNames(), Lines(kRegistrationCalls.begin(), failing + 1));
    }
    ExpectNothingLost();
}

INSTANTIATE_TEST_SUITE_P(EachCode, RegisterWithFailingFunction,
                         testing::ValuesIn(EachCode<RegisterRow>({
                             {{"CmInstallCreator"}, &kConduitManagerCodes},
                             {{"CmSetCreatorName"}, &kConduitManagerCodes},
                             {{"CmSetCreatorTitle"}, &kConduitManagerCodes},
                             {{"CmSetCreatorDirectory"}, &kConduitManagerCodes},
                             {{"CmSetCreatorPriority"}, &kConduitManagerCodes},
                             {{"CmSetCreatorInfo"}, &kConduitManagerCodes},
                             {{"HsRefreshConduitInfo"}, &kHotSyncCodes},
                         })),
                         RowName<RegisterRow>);

struct UnregisterRow {
    const char* function;
    bool foldersRemoved; // both users' conduit folders
    HRESULT result;
    bool entryRemoved;
    int32_t code = 0;
};

class UnregisterWithFailingFunction : public FaultScenario,
                                      public testing::WithParamInterface<UnregisterRow> {};

TEST_P(UnregisterWithFailingFunction, EndsAsTheContractSaysAndLosesNothing) {
    const UnregisterRow& row = GetParam();
    world.faults = {FaultOf(row)};
    Apply();
    Registered();
    BeginScenario();

    EXPECT_EQ(Unregister(), row.result);
    EXPECT_TRUE(boxes.empty());
    for (const uint32_t user : {kSmith, kDoe}) {
        EXPECT_EQ(GetFileAttributesA(ConduitFolder(user).c_str()) == INVALID_FILE_ATTRIBUTES,
                  row.foldersRemoved)
            << user;
    }
    EXPECT_EQ(!world.FindRegistration("Zlfd"), row.entryRemoved);
    ExpectNothingLost({.conduitFoldersMayGo = true});
}

INSTANTIATE_TEST_SUITE_P(EachCode, UnregisterWithFailingFunction,
                         testing::ValuesIn(EachCode<UnregisterRow>({
                             // Each of these skips the folders; the entry goes all the same.
                             {{"CmGetCorePath", false, S_OK, true}, &kConduitManagerCodes},
                             {{"CmGetCreatorDirectory", false, S_OK, true}, &kConduitManagerCodes},
                             {{"UmGetUserCount", false, S_OK, true}, &kUserdataCodes},
                             {{"UmGetUserID", false, S_OK, true}, &kUserdataCodes},
                             {{"UmGetUserDirectory", false, S_OK, true}, &kUserdataCodes},
                             // The folders went before the entry could not be removed.
                             {{"CmRemoveConduitByCreatorID", true, E_FAIL, false},
                              &kConduitManagerCodes},
                             {{"HsRefreshConduitInfo", true, S_OK, true}, &kHotSyncCodes},
                         })),
                         RowName<UnregisterRow>);

} // namespace
