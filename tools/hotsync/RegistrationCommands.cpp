// register | unregister
// The conduit's self-registration with Conduit Manager, as an installer calls it.
#include "Commands.h"

#include "ActionNames.h"
#include "ConduitSession.h"
#include "ConduitSettingsFile.h"
#include "HostError.h"
#include "HostFiles.h"
#include "SelectedWorld.h"
#include "UserLookup.h"
#include "WorldReport.h"

#include <iostream>

namespace hotsync {
namespace {

// Unregistration removes the users' conduit folders; show which are left.
void PrintConduitFolders(const palmsim::World& world) {
    // Works from the users loaded with the world but tests each folder on disk at the moment of
    // printing, so it has to run after the conduit's unregistration call to show its effect.
    for (const palmsim::User& user : world.users) {
        const ConduitSettingsFile settings(world.UserFolder(user.id));
        std::cout << "  " << UserLabel(user) << ": " << settings.Folder()
                  << (palmsim::IsDirectory(settings.Folder()) ? "" : " (gone)") << "\n";
    }
}

} // namespace

ExitStatus RunRegister(const CommandLine& line) {
    Words(line.words).ExpectEnd();
    const auto world = OpenWorld(SelectedWorldFolder(line));
    ConduitSession session(line, *world);
    // The call comes before the listing, and PrintRegistrations asks the world for its entries
    // afresh, so the output shows the state the conduit left behind, also when it answered with an
    // error.
    const HRESULT result = session.Conduit().DllRegisterServer();
    std::cout << "DllRegisterServer answered " << RegistrationResultLabel(result) << "\n";
    std::cout << "Conduit Manager's registrations:\n";
    PrintRegistrations(std::cout, *world);
    // Only 0 counts as success; another non-negative HRESULT such as S_FALSE (1) still ends in
    // ConduitFailed.
    return result == 0 ? ExitStatus::Ok : ExitStatus::ConduitFailed;
}

ExitStatus RunUnregister(const CommandLine& line) {
    Words(line.words).ExpectEnd();
    const auto world = OpenWorld(SelectedWorldFolder(line));
    ConduitSession session(line, *world);
    const HRESULT result = session.Conduit().DllUnregisterServer();
    std::cout << "DllUnregisterServer answered " << RegistrationResultLabel(result) << "\n";
    std::cout << "Conduit Manager's registrations:\n";
    PrintRegistrations(std::cout, *world);
    std::cout << "Conduit folders:\n";
    // Printed whatever the result, so a partly completed removal is visible.
    PrintConduitFolders(*world);
    return result == 0 ? ExitStatus::Ok : ExitStatus::ConduitFailed;
}

} // namespace hotsync
