// sync USER
// One HotSync of one user: OpenConduit with a progress display, then the HotSync log lines the
// run wrote and what is still queued.
#include "Commands.h"

#include "ConduitSession.h"
#include "HostError.h"
#include "SelectedWorld.h"
#include "UserLookup.h"
#include "WorldReport.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace hotsync {
namespace {

// Kept at namespace scope because the callback receives only the text and has no parameter through
// which RunSync could pass its own state.
int progressCount = 0;

// Flushes after each line so that progress appears while OpenConduit is still running, and accepts
// a null text.
void __cdecl ShowProgress(const char* text) {
    ++progressCount;
    std::cout << "  " << (text != nullptr ? text : "(null text)") << "\n" << std::flush;
}

// HotSync Manager hands the user's folder with a trailing backslash.
TpfgSyncProperties SyncPropertiesFor(const palmsim::World& world, const palmsim::User& user) {
    const std::string path = world.UserFolder(user.id) + "\\";
    // A length equal to the field width is refused too, since the terminator needs the last byte.
    if (path.size() >= kPathWidth) {
        throw HostError(ExitStatus::HostFailed,
                        "the user folder " + path + " is too long for the " +
                            std::to_string(kPathWidth) + "-byte path field");
    }
    // The zero fill supplies the terminators: memcpy below copies none, and strncpy stops one byte
    // short of the field width. An overlong user name is cut, whereas an overlong path is an
    // error.
    TpfgSyncProperties props{};
    props.SyncAction = kActionSynchronize;
    std::memcpy(props.Path, path.c_str(), path.size());
    std::strncpy(props.UserName, user.name.c_str(), kUserNameWidth - 1);
    props.UserId = user.id;
    return props;
}

} // namespace

ExitStatus RunSync(const CommandLine& line) {
    Words words(line.words);
    const std::string userName = words.Take("the user (name or ID)");
    words.ExpectEnd();

    const auto world = OpenWorld(SelectedWorldFolder(line));
    const palmsim::User& user = FindUser(*world, userName);
    TpfgSyncProperties props = SyncPropertiesFor(*world, user);
    // Counted before the session exists, so lines logged while it is set up belong to this run as
    // well.
    const size_t logLinesBefore = world->LogLines().size();

    ConduitSession session(line, *world);
    std::cout << "HotSync of " << UserLabel(user) << ", user folder " << props.Path << "\n";
    std::cout << "Progress:\n" << std::flush;
    progressCount = 0;
    const int32_t result = session.Conduit().OpenConduit(&ShowProgress, &props);
    if (progressCount == 0) {
        std::cout << "  (none)\n";
    }
    std::cout << "OpenConduit answered " << result << (result == 0 ? " (success)" : " (failure)")
              << "\n";

    const std::vector<palmsim::LogLine> log = world->LogLines();
    std::cout << "HotSync log of this run:\n";
    // Skips the lines that were there before: with 12 before and 15 now, the last three print. The
    // min keeps the start within the vector if the log has become shorter, giving an empty list.
    PrintLogLines(std::cout, std::vector<palmsim::LogLine>(
                                 log.begin() + std::min(logLinesBefore, log.size()), log.end()));
    std::cout << "Still queued:\n";
    // The queue is read after the sync, so it shows what the conduit left.
    PrintQueue(std::cout, ConduitSettingsFile(world->UserFolder(user.id)));
    return result == 0 ? ExitStatus::Ok : ExitStatus::ConduitFailed;
}

} // namespace hotsync
