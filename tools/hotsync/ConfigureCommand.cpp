// configure USER [--preference]
// Opens the conduit's settings dialog for a user as HotSync Manager's Custom dialog does: through
// CfgConduit with a configuration record, or with --preference through the older
// ConfigureConduit. The dialog is modal and waits for a person.
#include "Commands.h"

#include "ActionNames.h"
#include "ConduitSession.h"
#include "HostError.h"
#include "SelectedWorld.h"
#include "UserLookup.h"
#include "WorldReport.h"

#include <cstring>
#include <iostream>

namespace hotsync {
namespace {

// The width includes the terminating zero: a 64-byte field takes 63 characters, and a longer text
// is refused rather than cut.
void CopyText(char* field, size_t width, const std::string& text, const char* what) {
    if (text.size() >= width) {
        throw HostError(ExitStatus::HostFailed, std::string(what) + " \"" + text +
                                                    "\" is too long for " + "its " +
                                                    std::to_string(width) + "-byte field");
    }
    std::memcpy(field, text.c_str(), text.size() + 1);
}

int32_t ConfigureWithCfgConduit(ConduitLibrary& conduit, const palmsim::World& world,
                                const palmsim::User& user) {
    // Zeroing the record first gives the unused tail of each text field a known content.
    TpfgCfgConduitInfo info{};
    info.StructVersion = kCfgConduitInfoVersion;
    info.StructSize = sizeof info;
    info.Creator = kSlatefeedCreator;
    info.UserId = user.id;
    CopyText(info.UserName, kUserNameWidth, user.name, "the user name");
    CopyText(info.Path, kPathWidth, world.UserFolder(user.id), "the user folder");
    info.PermanentAction = kActionSynchronize;
    info.TemporaryAction = kActionSynchronize;
    info.NewAction = kActionSynchronize;
    // 0 is neither of the named scopes, so an answer of 1 or 2 changes the record even when
    // NewAction stays at synchronise.
    info.ActionScope = 0;
    // The copy must be taken after the last field is filled and before the call, or the comparison
    // below would see the host's own changes.
    const TpfgCfgConduitInfo before = info;
    uint32_t size = sizeof info;

    const int32_t result = conduit.CfgConduit(0, &info, &size);
    std::cout << "CfgConduit answered " << result << "\n";
    // Comparing raw bytes works because the record has no padding: its fields fill all 352 bytes.
    if (std::memcmp(&before, &info, sizeof info) == 0) {
        std::cout << "  the record came back unchanged: the dialog was cancelled\n";
    } else {
        std::cout << "  NewAction   " << ActionLabel(info.NewAction) << "\n";
        std::cout << "  ActionScope " << ScopeLabel(info.ActionScope) << "\n";
    }
    return result;
}

// This record starts with a valid scope and action, so the printed values alone do not show
// whether the person changed anything. Unlike the CfgConduit path, no copy is kept for comparison.
int32_t ConfigureWithPreference(ConduitLibrary& conduit, const palmsim::World& world,
                                const palmsim::User& user) {
    HostSyncPreference preference{};
    CopyText(preference.Path, kPathWidth, world.UserFolder(user.id), "the user folder");
    preference.ActionScope = kScopeFromNowOn;
    preference.SyncAction = kActionSynchronize;

    const int32_t result = conduit.ConfigureConduit(&preference);
    std::cout << "ConfigureConduit answered " << result << "\n";
    std::cout << "  SyncAction  " << ActionLabel(preference.SyncAction) << "\n";
    std::cout << "  ActionScope " << ScopeLabel(preference.ActionScope) << "\n";
    return result;
}

} // namespace

// The words are checked in full before the world is opened or the conduit loaded, so a typing slip
// ends the run early. The session must be built before the dialog call, since it activates the
// world and loads the library.
ExitStatus RunConfigure(const CommandLine& line) {
    Words words(line.words);
    const std::string userName = words.Take("the user (name or ID)");
    bool preference = false;
    if (!words.Empty() && words.Peek() == "--preference") {
        // Peek has already seen the word, so this only steps past it; the text would serve an
        // error that cannot occur here.
        words.Take("--preference");
        preference = true;
    }
    words.ExpectEnd();

    const auto world = OpenWorld(SelectedWorldFolder(line));
    const palmsim::User& user = FindUser(*world, userName);
    ConduitSession session(line, *world);
    // The call below blocks until the dialog closes, so the flush gets this notice out beforehand.
    std::cout << "Settings dialog of Slatefeed for " << UserLabel(user)
              << "; it waits for OK or Cancel (under a headless Wine nobody can click it: "
                 "use the settings command there)\n"
              << std::flush;
    const int32_t result = preference ? ConfigureWithPreference(session.Conduit(), *world, user)
                                      : ConfigureWithCfgConduit(session.Conduit(), *world, user);
    // The file is printed after the call whatever the answer was, so a failed run shows its
    // settings too.
    const ConduitSettingsFile settings(world->UserFolder(user.id));
    std::cout << "Settings file " << settings.Path() << ":\n";
    PrintSettingsFile(std::cout, settings);
    // Only the conduit's return code decides the exit status; an unchanged record does not count
    // as a failure.
    return result == 0 ? ExitStatus::Ok : ExitStatus::ConduitFailed;
}

} // namespace hotsync
